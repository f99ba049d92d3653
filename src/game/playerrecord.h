#pragma once
// The current player's record: the eleven values one seat keeps between runs, how they are written to the
// settings store and how they are read back.

#include "platform/services.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velora {

struct PlayerRecord {
    qint16 howmanyspins = 0;
    qint16 soundonoff = 0; // -1 on; any other value is off
    qint16 machinepay = 0;
    qint16 winroll = 0;
    qint16 reelspeed = 0;
    qint32 amountinvested = 0;
    qint32 wager = 0;
    qint32 total = 0;
    qint32 bank = 0;
    qint32 games = 0;
    QString currentplayer;

    bool operator==(const PlayerRecord&) const = default;
};

inline const QString playerApp = QStringLiteral("velplay");
// The keys in their stored order.
const QStringList& recordKeys();
inline QString seatSection(const QString& seat) {
    return QStringLiteral("player") + seat;
}

// Decimal text read as a number, rounded half to even; false (target untouched) when the text is empty, not a
// finite number, or the rounded value does not fit the target's width.
bool parseStored(const QString& text, qint16& target);
bool parseStored(const QString& text, qint32& target);

// The eleven keys with their stored form, in order.
QList<QPair<QString, QString>> storedForm(const PlayerRecord& record);

// Reads the seat's keys in order; a key that is missing or does not convert leaves its value as it was.
void loadRecord(SettingsStore& store, const QString& seat, PlayerRecord& record);
// Writes all eleven keys in order, every one even when an earlier write fails; true when all were stored.
bool saveRecord(SettingsStore& store, const QString& seat, const PlayerRecord& record);

} // namespace velora
