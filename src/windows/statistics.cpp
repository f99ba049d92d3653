/*
 * Turns a player record into the eight label texts, and holds the two calculations that can have
 * no result. statisticsTexts picks a set of heads by the writer and, except after a deletion, by
 * whether a game was played; bare or full then joins them to the name and figures. A calculation
 * without a result passes through as an empty entry, so a caller must test an entry before using
 * it.
 */
#include "windows/statistics.h"

#include <cmath>
#include <limits>

namespace velora {

std::optional<qint32> winningLosing(const PlayerRecord& r) {
    // Widened before subtracting, so 32-bit amounts cannot overflow ahead of the range test. A
    // bank of 50 against 200 put in gives -150; a difference of 2147483648 is one too many and
    // gives none.
    const qint64 d = qint64(r.bank) - qint64(r.amountinvested);
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(d);
}

std::optional<qint64> returnedPercent(const PlayerRecord& r) {
    if (r.wager == 0) return std::nullopt;
    // Divided as doubles, since whole numbers would drop the fraction: 2 won on 3 wagered gives
    // 66.
    return qint64(std::floor(double(r.total) / double(r.wager) * 100.0));
}

namespace {

// The tables below fill these members by position, so moving one shifts the texts after it. The
// trailing blanks are part of each text.
struct Heads {
    const char* player;
    const char* games;
    const char* wager;
    const char* won;
    const char* winlose;
    const char* returned;
    const char* invested;
    const char* freespins;
};

// Heads shown alone, when no game has been played.
constexpr Heads openingBare = {"Current Player    ",   "Games Played      ",  "Total Wagered     ",
                               "Total Won      ",      "Winning/Losing     ", "Returned To Player     ",
                               "Total Invested      ", "Freespins Won     "};
constexpr Heads switchBare = {"Current Player    ",  "Games Played          ", "Total Wagered         ",
                              "Total Won          ", "Winning/Losing      ",   "Returned To Player ",
                              "Total Invested     ", "Freespins Won     "};
// Heads followed by their figures.
constexpr Heads openingFull = {"Current Player    ",          "Games Played            ",
                               "Total Wagered           ",    "Total Won                   ",
                               "Winning/Losing           ",   "Returned To Player     % ",
                               "Total Invested             ", "Freespins Won            "};
constexpr Heads switchFull = {"Current Player   ",           "Games Played            ",
                              "Total Wagered           ",    "Total Won                   ",
                              "Winning/Losing           ",   "Returned To Player     % ",
                              "Total Invested             ", "Freespins Won     "};

StatsTexts bare(const Heads& h, const QString& name) {
    return {QString::fromLatin1(h.player) + name, QString::fromLatin1(h.games),
            QString::fromLatin1(h.wager),         QString::fromLatin1(h.won),
            QString::fromLatin1(h.winlose),       QString::fromLatin1(h.returned),
            QString::fromLatin1(h.invested),      QString::fromLatin1(h.freespins)};
}

StatsTexts full(const Heads& h, const QString& name, const PlayerRecord& r, bool withPercent) {
    auto n = [](qint64 v) { return QString::number(v); };
    StatsTexts t;
    t[0] = QString::fromLatin1(h.player) + name;
    t[1] = QString::fromLatin1(h.games) + n(r.games);
    t[2] = QString::fromLatin1(h.wager) + n(r.wager);
    t[3] = QString::fromLatin1(h.won) + n(r.total);
    if (const auto d = winningLosing(r)) t[4] = QString::fromLatin1(h.winlose) + n(*d);
    // The head alone is still a text, so it replaces the old percentage; returnedPercent gives
    // none for a zero wager, which would leave the old one standing.
    if (!withPercent)
        t[5] = QString::fromLatin1(h.returned);
    else if (const auto p = returnedPercent(r))
        t[5] = QString::fromLatin1(h.returned) + n(*p);
    t[6] = QString::fromLatin1(h.invested) + n(r.amountinvested);
    t[7] = QString::fromLatin1(h.freespins) + n(r.howmanyspins);
    return t;
}

} // namespace

StatsTexts statisticsTexts(StatsWriter writer, const PlayerRecord& r) {
    const QString name = shownName(r.currentplayer);
    switch (writer) {
    case StatsWriter::Opening:
        return r.games == 0 ? bare(openingBare, name) : full(openingFull, name, r, true);
    case StatsWriter::SeatSwitch:
        return r.games == 0 ? bare(switchBare, name) : full(switchFull, name, r, true);
    case StatsWriter::Deletion:
        // The deletion has just zeroed the figures; its percentage line carries no figure.
        return full(switchFull, name, r, false);
    }
    // Reached only by a value outside the enumeration; all eight entries are then empty.
    return {};
}

} // namespace velora
