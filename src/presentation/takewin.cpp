/*
 * Pays a finished series into the credit and brings the window back from its free-spin layout.
 * Once the ledger's check passes, the counters are cleared, the total is shown and paid, and the
 * stake controls return. Under autoplay the handler ends there with the menus locked; otherwise it
 * also stops the autospin timer and focuses the current bet button.
 */
#include "game/money.h"
#include "game/vel.h"

namespace velora {

void Vel::takewin_Click() {
    // Only a series that has ended and is not yet paid can be taken; a payment the credit cannot take leaves
    // the series waiting, its counters and the controls untouched.
    if (!may(Input::TakeWin) || !ledger.canPaySeries()) return;
    playSound(112);
    keycount = 0;
    series.freespinsplayed = 0;
    series.freespinstotal = 0;
    // Zero makes the next spin a paid one, booked against the stake.
    series.freespinmode = 0;
    countedwin = 0;
    countstep = 0;
    flashticks = 0;
    // The captions read the series total before paySeries, since the ledger owns that total.
    meters.LABWIN->setCaption(plainCredit(series.totalwin));
    meters.lblwin->setCaption(dollarForm(series.totalwin));
    series.takenwin = ledger.paySeries();
    refreshCreditMeters();
    meters.spinsleft->hide();
    for (int i = 1; i <= 6; ++i) {
        buttons.play[i]->setEnabled(true);
        buttons.play[i]->show();
    }
    for (int i = 1; i <= 5; ++i) {
        buttons.payline[i]->show();
        buttons.payline[i]->setEnabled(true);
    }
    meters.LABLASTBET->show();
    meters.lbllast->show();
    meters.LABTHISWIN->hide();
    meters.Lblcurrentwin->hide();
    buttons.notes->show();
    buttons.COINSIN->show();
    buttons.doublebutton->show();
    // endOfSpin starts tmrautospin before it presses Take Win, so this path leaves the timer
    // running.
    if (autoplaymode > 0) {
        setMenusEnabled(false);
        buttons.autoplayoff->show();
        buttons.autoplayoff->setEnabled(true);
        buttons.autoplayon->hide();
        return;
    }
    setMenusEnabled(true);
    buttons.autoplayon->show();
    buttons.autoplayon->setEnabled(true);
    buttons.autoplayoff->hide();
    buttons.COINSIN->show();
    buttons.COINSIN->setEnabled(true);
    buttons.notes->setEnabled(true);
    timers.tmrautospin.stop();
    buttons.doublebutton->show();
    buttons.doublebutton->setEnabled(true);
    buttons.takewin->hide();
    KeyPreview = true;
    if (SSCommand* b = currentBetButton()) b->setFocus();
}

} // namespace velora
