#include "game/money.h"
#include "game/vel.h"

#include <QApplication>
#include <QGuiApplication>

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
    move(0, 0);
    show();
    sounds.load();
    mod.playernumber = "1";
    player.machinepay = 5;
    loadRecord(svc.settings, mod.playernumber, player);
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
    return true;
}

void Vel::refreshCreditMeters() {
    meters.PANELBANK->setCaption(plainCredit(player.bank));
    meters.Lblcredit->setCaption(dollarForm(player.bank));
}

} // namespace velora
