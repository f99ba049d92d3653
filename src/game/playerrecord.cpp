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
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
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
    r.currentplayer = get("currentplayer");
}

bool saveRecord(SettingsStore& store, const QString& seat, const PlayerRecord& r) {
    const QString section = seatSection(seat);
    bool all = true;
    auto put = [&](const char* key, const QString& value) {
        all = store.write(playerApp, section, QString::fromLatin1(key), value) && all;
    };
    put("howmanyspins", QString::number(r.howmanyspins));
    put("soundonoff", QString::number(r.soundonoff));
    put("machinepay", QString::number(r.machinepay));
    put("winroll", QString::number(r.winroll));
    put("reelspeed", QString::number(r.reelspeed));
    put("amountinvested", QString::number(r.amountinvested));
    put("wager", QString::number(r.wager));
    put("total", QString::number(r.total));
    put("bank", QString::number(r.bank));
    put("games", QString::number(r.games));
    put("currentplayer", r.currentplayer);
    return store.flush(playerApp) && all;
}

} // namespace velora
