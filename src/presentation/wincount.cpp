#include "game/money.h"
#include "game/vel.h"
#include "presentation/presentationlogic.h"

namespace velora {

void Vel::Timerwincounter_Timer() {
    if (!may(Input::DisplayTick)) return;
    // Stopped meanwhile (a Double Up, a spin, a lost card): what this tick would show is stale.
    if (!tickGoesOnAfterYield(timers.Timerwincounter, Input::DisplayTick)) return;
    if (series.freespinmode == -1) {
        ++holdticks;
        if (holdticks > 20) {
            holdticks = 0;
            meters.LABWIN->setCaption(plainCredit(series.totalwin));
            meters.lblwin->setCaption(dollarForm(series.totalwin));
            timers.Timerwincounter.stop();
            meters.Lblcurrentwin->setCaption(plainCredit(spin.spinwin));
            countedwin = 0;
            countstep = 0;
            buttons.takewin->setEnabled(false);
            if (!tickGoesOnAfterYield(timers.Timerwincounter, Input::DisplayTick)) return;
            startTimer(timers.Timerrespin);
        } else {
            meters.LABWIN->setCaption(plainCredit(series.totalwin));
            meters.lblwin->setCaption(dollarForm(series.totalwin));
            meters.Lblcurrentwin->setCaption(plainCredit(spin.spinwin));
        }
        return;
    }
    if (player.winroll == 0) countedwin = spin.spinwin;
    // A count that has nothing to add (no step, as after an autoplay series' payout) would never reach the
    // win: it shows the win at once instead.
    if (countstep == 0 && countedwin < spin.spinwin) countedwin = spin.spinwin;
    checkedAdd(countedwin, countstep);
    countstep = countUpStep(countedwin);
    if (countedwin >= spin.spinwin) {
        meters.LABWIN->setCaption(plainCredit(spin.spinwin));
        meters.lblwin->setCaption(dollarForm(spin.spinwin));
        refreshCreditMeters();
        timers.Timerwincounter.stop();
        countedwin = 0;
    } else {
        meters.LABWIN->setCaption(plainCredit(countedwin));
        meters.lblwin->setCaption(dollarForm(countedwin));
    }
}

void Vel::Timerrespin_Timer() {
    // A launch that falls into a running spin waits for a later tick; the launcher stays on.
    if (!may(Input::SpinTick)) return;
    if (!tickGoesOnAfterYield(timers.Timerrespin, Input::SpinTick)) return;
    SSCommand* button = currentBetButton();
    if (flashticks > 20) {
        meters.spinsleft->setCaption(
            "     Freespins Remaining =  " +
            QString::number(qint32(series.freespinstotal) - 1 - series.freespinsplayed));
        meters.Lblcurrentwin->setCaption("");
        flashticks = 0;
        if (button) button->press();
        KeyPreview = false;
    }
}

} // namespace velora
