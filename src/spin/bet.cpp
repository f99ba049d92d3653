#include "game/money.h"
#include "game/vel.h"

namespace velora {

namespace {
constexpr qint16 lineButtonLines[6] = {0, 1, 5, 10, 15, 25};
constexpr qint16 betButtonBets[7] = {0, 1, 2, 3, 5, 10, 20};
} // namespace

void Vel::payline_Click(int Index) {
    if (!may(Input::Lines) || Index < 1 || Index > 5) return;
    numlines = lineButtonLines[Index];
    for (mod.blinkphase = 1; mod.blinkphase <= 25; ++mod.blinkphase)
        markers.lin[mod.blinkphase]->setPicture(lists.linepics.picture(mod.blinkphase));
    markers.lin[26]->setPicture(lists.linepics.picture(1));
    for (int n = numlines + 1; n <= 25; ++n)
        markers.lin[n]->setPicture(lists.linepics.picture(n + 25));
    for (mod.blinkphase = 1; mod.blinkphase <= 15; ++mod.blinkphase)
        reels.flasher[mod.blinkphase]->hide();
}

void Vel::play_Click(int Index) {
    // One spin at a time: a press that falls into a running spin is dropped, and so is any press the game
    // cannot take now (the gamble open, the viewer, a side window...).
    if (!may(Input::Bet)) return;
    // A losing spin under autoplay presses the next one; the presses run as a loop here rather than nesting
    // one handler per spin, so a long losing run keeps the stack flat.
    int index = Index;
    while (playOnce(index) && may(Input::Bet)) {
        SSCommand* next = currentBetButton();
        index = 1;
        for (int i = 1; i <= 6; ++i)
            if (buttons.play[i] == next) index = i;
    }
}

bool Vel::playOnce(int Index) {
    spinRunning = true;
    if (spinExtentHook) spinExtentHook(true, &Index);
    if (series.freespinmode != -1) {
        playSound(124);
        flashticks = scatterframe = badgelast = fswildframe = wildframe = badgeframe = curline = 0;
        buttons.autoplayon->setEnabled(false);
        series.takenwin = 0;
        riskamount = 0;
        countedwin = 0;
        if (Index >= 1 && Index <= 6) linebet = betButtonBets[Index];
        if (!ledger.canStake(qint32(linebet) * numlines)) {
            notEnoughCredit();
            return false;
        }
        meters.pannomoney->hide();
    }
    buttons.COINSIN->setEnabled(false);
    for (int i = 1; i <= 6; ++i)
        buttons.play[i]->setEnabled(false);
    for (int i = 1; i <= 5; ++i)
        buttons.payline[i]->setEnabled(false);
    buttons.notes->setEnabled(false);
    timers.tmrlineflash.stop();
    timers.Timerscatters.stop();
    timers.Timer4.stop();
    buttons.doublebutton->setEnabled(false);
    if (series.freespinmode != -1) {
        meters.LABWIN->setCaption("Good Luck");
        meters.lblwin->setCaption(" ");
        meters.lbllast->setCaption(plainCredit(qint32(linebet) * numlines));
        refreshCreditMeters();
        timers.Timerwincounter.stop();
    }
    clearForSpin(spin);

    pickreel1();

    keycount = 0;
    buttons.autoplayon->setEnabled(true);
    svc.pacer.yield();
    // Counted in the display's phase, which the loop leaves at 27: the display's next tick is an off tick.
    for (mod.blinkphase = 1; mod.blinkphase <= 26; ++mod.blinkphase)
        markers.lin[mod.blinkphase]->setEnabled(false);
    if (autoplaymode == 0) {
        for (int i = 1; i <= 6; ++i)
            buttons.play[i]->setEnabled(true);
        for (int i = 1; i <= 5; ++i)
            buttons.payline[i]->setEnabled(true);
        buttons.COINSIN->setEnabled(true);
        buttons.notes->setEnabled(true);
    }
    spinRunning = false;
    if (spinExtentHook) spinExtentHook(false, &Index);
    finishSpinExtent();
    if (unloaded || spin.spinwin > 0) return false;
    if (autoplaymode > 0) {
        if (linebet == 1) svc.pacer.yield();
        return true;
    }
    return false;
}

void Vel::notEnoughCredit() {
    playSound(125);
    meters.pannomoney->show();
    buttons.COINSIN->setEnabled(true);
    buttons.notes->setEnabled(true);
    for (int i = 1; i <= 6; ++i)
        buttons.play[i]->setEnabled(true);
    for (int i = 1; i <= 5; ++i)
        buttons.payline[i]->setEnabled(true);
    if (autoplaymode > 0) {
        buttons.autoplayoff->hide();
        timers.tmrautospin.stop();
        setMenusEnabled(true);
        KeyPreview = true;
    }
    autoplaymode = 0;
    buttons.autoplayon->show();
    buttons.autoplayon->setEnabled(true);
    svc.pacer.yield();
    spinRunning = false;
    if (spinExtentHook) spinExtentHook(false, nullptr);
    finishSpinExtent();
}

void Vel::setMenusEnabled(bool on) {
    menus.Mnupaylines->setEnabled(on);
    menus.mnuplayer->setEnabled(on);
    menus.mnuabout->setEnabled(on);
    menus.mnuptble->setEnabled(on);
}

} // namespace velora
