#pragma once
// The texts of the options window's statistics labels and seat captions. Each of the three writers of the
// labels (the window's opening, a seat switch, a deletion) has texts of its own that differ in their blanks.

#include "game/playerrecord.h"

#include <QString>

#include <array>
#include <optional>

namespace velora {

enum class StatsWriter { Opening, SeatSwitch, Deletion };

// Label order: lblcurrentplayer, lblgames, lblwager, lbltotalwon, lblwinlose, lblreturned, lblinvested,
// lblfreespins. An empty entry is a figure that cannot be computed; that label keeps the text it had.
using StatsTexts = std::array<std::optional<QString>, 8>;
StatsTexts statisticsTexts(StatsWriter writer, const PlayerRecord& r);

// Names are shown upper-cased and stored as typed; an empty name marks a vacant seat.
inline QString shownName(const QString& name) {
    return name.toUpper();
}
inline QString seatCaption(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Vacant") : shownName(name);
}

// Bank minus money put in, when it fits 32 bits.
std::optional<qint32> winningLosing(const PlayerRecord& r);
// The whole percentage of the wagered money won back, rounded down; none when nothing was wagered.
std::optional<qint64> returnedPercent(const PlayerRecord& r);

} // namespace velora
