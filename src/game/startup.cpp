#include "game/money.h"
#include "game/vel.h"
#include "windows/statistics.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

namespace velora {

bool Vel::IsScreenFontSmall() {
    mod.screendpi = svc.display.logicalDpiX();
    return mod.screendpi == 96;
}

namespace {
QString largeFontsText() {
    const char* lines[] = {"You are still using Large Fonts!!,This Game Will Not Run Correctly.",
                           "There is no facility in this software to change them.",
                           "To Change Manually :-",
                           "Right Click On DeskTop",
                           "Select Properties",
                           "Select Settings",
                           "Click Advanced Button",
                           "Select SMALL Fonts (or 96 DPI)",
                           "A Re-Boot Is Then Required",
                           "",
                           "To Change Back After Do The Reverse :-"};
    QString text;
    for (const char* l : lines)
        text += QString::fromLatin1(l) + QChar(13);
    return text;
}
} // namespace

bool Vel::Form_Load() {
    IsScreenFontSmall();
    if (mod.screendpi != 96) {
        svc.dialogs.information(nullptr, "               LARGE FONTS BEING USED !!!", largeFontsText());
        return false;
    }
    // One running copy per record store: a second one changes nothing and ends.
    const SettingsStore::Claim claim = svc.settings.claim(playerApp);
    if (claim == SettingsStore::Claim::Busy) {
        endStatus = 1;
        svc.dialogs.information(nullptr, "Velora",
                                QStringLiteral("Velora is already running for this user.\n\nThis copy ends "
                                               "without changing the player records in\n%1")
                                    .arg(svc.settings.location(playerApp)));
        return false;
    }
    if (startAbandoned) return false;
    started = true;
    QStringList notices;
    if (claim == SettingsStore::Claim::Unavailable)
        notices << QStringLiteral(
                       "The player records cannot be saved to\n%1\n\nReason: %2.\n\nThe game can be "
                       "played, but nothing played in it can be kept.")
                       .arg(svc.settings.location(playerApp), svc.settings.problem(playerApp));
    if (!svc.settings.readable(playerApp))
        notices << QStringLiteral(
                       "The player records in\n%1\ncould not be read (%2).\n\nThe game starts with "
                       "empty records.")
                       .arg(svc.settings.location(playerApp), svc.settings.problem(playerApp));
    restoreRecovery(notices);
    move(0, 0);
    show();
    sounds.load();
    mod.playernumber = "1";
    player.machinepay = 5;
    loadRecord(svc.settings, mod.playernumber, player);
    recoveryOn = true;
    ledger.rebase();
    setWindowTitle(literalWindowTitle("Current Player       " + player.currentplayer));
    refreshCreditMeters();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (player.machinepay == 0) player.machinepay = 5;
    if (player.reelspeed < 1) player.reelspeed = 1;
    numlines = 25;
    linebet = 1;
    for (mod.blinkphase = 1; mod.blinkphase <= 25; ++mod.blinkphase) {
        markers.lin[mod.blinkphase]->setPicture(lists.linepics.picture(mod.blinkphase));
        markers.lin[mod.blinkphase]->setEnabled(false);
    }
    markers.lin[26]->setPicture(lists.linepics.picture(1));
    playSound(101);
    // The client area keeps its fixed width; the window stands at the left edge.
    move(0, y());
    buttons.play[1]->setFocus();
    for (const QString& text : std::as_const(notices)) {
        if (unloaded) break;
        svc.dialogs.information(this, "Velora", text);
    }
    return true;
}

namespace {
// Names the seat and its player, and what the copy brought back.
QString restoredText(const QString& seat, const QMap<QString, QString>& values) {
    auto any = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (values.contains(QString::fromLatin1(k))) return true;
        return false;
    };
    QStringList what;
    if (values.contains("bank")) what << "the credit of " + dollarForm(values.value("bank").toInt());
    if (any({"amountinvested", "wager", "total", "games", "howmanyspins"})) what << "the statistics";
    if (any({"machinepay", "reelspeed", "winroll", "soundonoff"})) what << "the settings";
    const QString name = values.value("currentplayer");
    if (!name.isEmpty()) what << QStringLiteral("the name");
    QString list = what.join(", ");
    if (const qsizetype last = list.lastIndexOf(", "); last >= 0) list.replace(last, 2, " and ");
    const QString whose = name.isEmpty() ? QStringLiteral("seat %1 (Vacant)").arg(seat)
                                         : QStringLiteral("%1 in seat %2").arg(shownName(name), seat);
    return QStringLiteral("The last session ended without closing the game.\n\nThe record of %1 has been "
                          "restored as it stood at its end: %2.")
        .arg(whose, list);
}
} // namespace

// A recovery copy left behind means the last run did not end cleanly: its values are newer than the record's.
void Vel::restoreRecovery(QStringList& notices) {
    const SettingsStore::Recovery found = svc.settings.readRecovery();
    if (found.state == SettingsStore::Recovery::State::Unreadable) {
        notices << QStringLiteral(
                       "The recovery file\n%1\ncould not be read (%2).\n\nThe stored records are used.")
                       .arg(svc.settings.recoveryLocation(), found.problem);
        return;
    }
    if (found.state != SettingsStore::Recovery::State::Found) return;
    const QString seat = found.values.value("seat");
    const int n = seat.toInt();
    if (n < 1 || n > 6 || QString::number(n) != seat) return;
    for (const QString& key : recordKeys())
        if (found.values.contains(key))
            svc.settings.write(playerApp, seatSection(seat), key, found.values[key]);
    // Not saved now is not lost: the store keeps the values for the save at the close, and the copy stays
    // until a clean end.
    svc.settings.flush(playerApp);
    notices << restoredText(seat, found.values);
}

bool Vel::writeRecovery() {
    if (!recoveryOn) return true;
    QMap<QString, QString> values;
    for (const auto& [key, value] : storedForm(ledger.settledRecord()))
        values.insert(key, value);
    values.insert("seat", mod.playernumber);
    if (svc.settings.writeRecovery(values)) return true;
    if (!recoveryFailureTold) {
        recoveryFailureTold = true;
        std::fprintf(stderr, "velora: the recovery file %s could not be written: %s\n",
                     qPrintable(svc.settings.recoveryLocation()),
                     qPrintable(svc.settings.problem("velplay-recovery")));
    }
    return false;
}

// The copy goes first: a run killed between the two writes then leaves a copy as new as the record, never an
// older one that the next start would put over it. A copy that cannot be replaced is older than the record
// once the record is saved, and is removed then; while the record cannot be saved either, it is still the
// newest account of the seat's play, and is kept for the next start.
bool Vel::saveSeatRecord() {
    const bool copied = writeRecovery();
    const bool saved = saveRecord(svc.settings, mod.playernumber, player);
    if (saved && !copied) svc.settings.removeRecovery();
    return saved;
}

void Vel::refreshCreditMeters() {
    meters.PANELBANK->setCaption(plainCredit(player.bank));
    meters.Lblcredit->setCaption(dollarForm(player.bank));
}

} // namespace velora
