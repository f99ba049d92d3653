/*
 * Switches autoplay on and off and presses the current bet button for it. Switching on shows a
 * notice once, starts the autospin timer, locks the menus and presses the first bet; after that
 * play_Click chains losing spins and the timer presses again once flashticks reaches autospinwait.
 * The shared autoplaymode tells the other handlers which state holds.
 */
#include "game/vel.h"

namespace velora {

namespace {
QString autoplayNotice() {
    const char* lines[] = {" ..............PLEASE READ.................",
                           " When you use this function all other Functions are",
                           "   unavailable to you until you turn the Autoplay OFF ",
                           " To turn Autoplay OFF Click on the Autoplayoff button.",
                           "  ",
                           "  This message will not appear again"};
    QString text;
    for (int i = 0; i < 6; ++i) {
        if (i) text += QChar(13);
        text += QString::fromLatin1(lines[i]);
    }
    return text;
}
} // namespace

void Vel::autoplayon_Click() {
    // Switching autoplay on starts a spin, so it waits like any other press while one runs.
    if (!may(Input::AutoOn)) return;
    KeyPreview = false;
    parseStored(svc.settings.read("velnote", "notice", "autoplay"), autoplaynotice);
    if (autoplaynotice == 0) {
        svc.dialogs.information(this, "Velora", autoplayNotice());
        // The game may have been closed while the notice was open.
        if (!may(Input::AutoOn)) return;
    }
    // Any value but 0 keeps the notice from opening again; it is stored before the first spin
    // starts.
    autoplaynotice = -1;
    svc.settings.write("velnote", "notice", "autoplay", "-1");
    svc.settings.flush("velnote");
    startTimer(timers.tmrautospin);
    setMenusEnabled(false);
    // Set before the press below, because playOnce reads it to keep the controls disabled and to
    // ask for another spin after a loss. endOfSpin takes a finished series by itself only at
    // exactly 10.
    autoplaymode = 10;
    buttons.autoplayoff->show();
    buttons.autoplayoff->setEnabled(true);
    buttons.autoplayon->hide();
    if (SSCommand* b = currentBetButton()) b->press();
}

void Vel::autoplayoff_Click() {
    if (!may(Input::AutoOff)) return;
    setMenusEnabled(true);
    // With the mode at 0 playOnce returns false, which also ends the loop in play_Click.
    autoplaymode = 0;
    buttons.autoplayon->show();
    buttons.autoplayoff->hide();
    for (int i = 1; i <= 6; ++i)
        buttons.play[i]->setEnabled(true);
    for (int i = 1; i <= 5; ++i)
        buttons.payline[i]->setEnabled(true);
    buttons.COINSIN->setEnabled(true);
    buttons.notes->setEnabled(true);
    timers.tmrautospin.stop();
    KeyPreview = true;
    if (SSCommand* b = currentBetButton()) b->setFocus();
}

void Vel::tmrautospin_Timer() {
    if (!may(Input::SpinTick)) return;
    // The evaluation sets the wait to 15. A losing spin sets flashticks to 30, which passes at
    // once; after a win flashticks must first reach 15.
    if (autoplaymode > 0 && flashticks >= autospinwait) {
        flashticks = 0;
        autospinwait = 0;
        if (linebet == 1) {
            // Autoplay switched off, or the game closed, meanwhile.
            if (!tickGoesOnAfterYield(timers.tmrautospin, Input::SpinTick)) return;
        }
        if (SSCommand* b = currentBetButton()) b->press();
    }
}

} // namespace velora
