/*
 * Converts a seat's record to and from text in the settings store. Loading parses each number
 * separately, so one bad value does not stop the rest; saving writes the pairs from storedForm()
 * and then flushes.
 */
#include "game/playerrecord.h"

#include <QLocale>

#include <cfenv>
#include <cmath>
#include <limits>

namespace velora {

const QStringList& recordKeys() {
    static const QStringList keys = {"howmanyspins", "soundonoff",     "machinepay",   "winroll",
                                     "reelspeed",    "amountinvested", "wager",        "total",
                                     "bank",         "games",          "currentplayer"};
    return keys;
}

namespace {

template <typename T> bool parseInto(const QString& text, T& target) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // The C locale keeps the decimal point independent of the user's settings, and text with group
    // separators such as "1,000" is rejected.
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    const int saved = std::fegetround();
    // nearbyint() follows the thread's current rounding mode, so it is set for this call and then
    // restored. 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    // Checked after rounding and before the cast, which is undefined for values out of range. For
    // qint16, 32767.4 becomes 32767 and is kept, while 32767.5 becomes 32768 and is refused.
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max())) return false;
    target = T(r);
    return true;
}

} // namespace

bool parseStored(const QString& text, qint16& target) {
    return parseInto(text, target);
}
bool parseStored(const QString& text, qint32& target) {
    return parseInto(text, target);
}

void loadRecord(SettingsStore& store, const QString& seat, PlayerRecord& r) {
    const QString section = seatSection(seat);
    auto get = [&](const char* key) { return store.read(playerApp, section, QString::fromLatin1(key)); };
    // The result is ignored on purpose: a failed parse has left the field alone.
    parseStored(get("howmanyspins"), r.howmanyspins);
    parseStored(get("soundonoff"), r.soundonoff);
    parseStored(get("machinepay"), r.machinepay);
    parseStored(get("winroll"), r.winroll);
    parseStored(get("reelspeed"), r.reelspeed);
    parseStored(get("amountinvested"), r.amountinvested);
    parseStored(get("wager"), r.wager);
    parseStored(get("total"), r.total);
    parseStored(get("bank"), r.bank);
    parseStored(get("games"), r.games);
    // Text needs no parsing, so it is assigned exactly as read.
    r.currentplayer = get("currentplayer");
}

QList<QPair<QString, QString>> storedForm(const PlayerRecord& r) {
    const QStringList& k = recordKeys();
    // Pairs are matched by position, so reordering recordKeys() without this list would store
    // values under the wrong keys.
    return {{k[0], QString::number(r.howmanyspins)},
            {k[1], QString::number(r.soundonoff)},
            {k[2], QString::number(r.machinepay)},
            {k[3], QString::number(r.winroll)},
            {k[4], QString::number(r.reelspeed)},
            {k[5], QString::number(r.amountinvested)},
            {k[6], QString::number(r.wager)},
            {k[7], QString::number(r.total)},
            {k[8], QString::number(r.bank)},
            {k[9], QString::number(r.games)},
            {k[10], r.currentplayer}};
}

bool saveRecord(SettingsStore& store, const QString& seat, const PlayerRecord& r) {
    const QString section = seatSection(seat);
    bool all = true;
    // The write stands left of the && so that it still runs once all is false.
    for (const auto& [key, value] : storedForm(r))
        all = store.write(playerApp, section, key, value) && all;
    // Judged by this write alone: a flush that stored everything is a success whatever the reading met.
    return store.flush(playerApp) && all;
}

} // namespace velora
