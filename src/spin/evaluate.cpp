/*
 * Turns the drawn reels into pays, booked money, animation and follow-up timers. spinbusiness
 * scores and books first, and only an outcome that stands is animated; returning false makes
 * pickreel1 draw again. A standing outcome then passes through the reel replay, the win sound, a
 * possible free-spin award and endOfSpin, which chooses between paid play, the next free spin and
 * the end of a series. The shared spin, hold and series carry the result from step to step.
 */
#include "game/money.h"
#include "game/vel.h"
#include "spin/bookkeeping.h"
#include "spin/evaluation.h"
#include "spin/reelanimation.h"
#include "spin/spinsounds.h"

namespace velora {

bool Vel::spinbusiness() {
    evaluationResets(player.reelspeed, series, riskamount);
    evaluatePays(spin, linebet, numlines, curline);
    // A first step of 1 gets the count-up moving: it shows 1, and countUpStep then gives 5. A step
    // of 0 would show the whole win at once.
    if (spin.spinwin > 0) countstep = 1;

    const qint32 stake = qint32(linebet) * numlines;
    const bool awards = spin.scattercount >= 3;
    // Keeps what the ledger booked, so that a rejected outcome can be reversed exactly.
    std::optional<Ledger::SpinBooking> booking;
    if (series.freespinmode == 0) {
        booking = ledger.bookPaidSpin(stake, spin.spinwin, awards);
    } else {
        freespinbusiness();
        // Multiplied before booking, so the ledger and the big-win check see the same amount: 200
        // at x5 is booked as 1000.
        multiplyFreeSpinWin(spin.spinwin, series.wildmultiplier);
        booking = ledger.bookFreeSpin(spin.spinwin, awards);
    }
    svc.random.reseed();
    const qint16 draw = bigWinDraw(player.machinepay, svc.random.fraction());
    // An outcome whose money could not be booked in full is drawn again, as a discarded big win is; a losing
    // outcome can always be booked.
    if (!booking || !outcomeStands(draw, hold, spin.spinwin, stake)) {
        if (booking) ledger.reverse(*booking);
        discardOutcome(spin, hold, series);
        return false;
    }
    // The meters are refreshed only once the outcome stands, so a booking that is reversed is not
    // shown.
    if (series.freespinmode == 0) refreshCreditMeters();
    svc.pacer.yield();

    animateReels();
    if (winSizeStageRuns(series.freespinmode, spin.scattercount)) {
        if (const int clip = winSizeSound(spin.spinwin)) playSound(clip);
        if (spin.spinwin <= 0) countstep = 0;
        svc.pacer.yield();
    }

    autospinwait = 15;
    // 30 is past autoplay's wait of 15 and past the limit of 20 in Timerrespin_Timer, so a loss
    // does not hold up the next launch.
    if (spin.spinwin < 1) flashticks = 30;
    if (spin.scattercount > 1) startTimer(timers.Timerscatters);
    // Must come before endOfSpin: the award sets freespinmode to -1, and endOfSpin then treats
    // even the paid spin that won it as part of the series.
    if (spin.scattercount >= 3) awardFreeSpins();
    endOfSpin();
    return true;
}

void Vel::animateReels() {
    const ReelAnimationPlan plan = planReelAnimation(player.reelspeed, spin.reeltop, hold);
    spindelay = plan.params.spindelay;
    replayReelAnimation(
        plan, hold, [this](int reel, qint32 top) { reels.reel[reel]->move(0, px(top)); },
        [this](int ms) { svc.pacer.sleepMs(ms); },
        [this](int reel) {
            // A clip number of 0 means silence; one reel can play both its stop sound and its
            // scatter sound.
            const ReelStopSounds s = reelStopSounds(reel, spin, hold, series.freespinmode);
            if (s.stop) playSound(s.stop);
            if (s.scatter) playSound(s.scatter);
        });
}

void Vel::awardFreeSpins() {
    playSound(118);
    awardPause = true;
    // Started at 1,900 ms, the wait ends at 6,000 ms, after 4.1 seconds; started at 1,000 ms it
    // lasts the full 5.
    const qint64 start = svc.pacer.nowMs();
    // Whole seconds are counted as second boundaries crossed, as a clock's difference in seconds is.
    while (svc.pacer.nowMs() / 1000 - start / 1000 < 5 && !unloaded)
        svc.pacer.yieldWaiting(20);
    // The qualifier picks the free function; the bare name would find this member.
    const qint16 announced = velora::awardFreeSpins(series, player.howmanyspins, spin.scattercount);
    // Runs before the captions below read series.totalwin, since only the ledger moves that total.
    ledger.winToSeries();
    svc.pacer.yield();
    awardPause = false;
    series.freespinmode = -1;
    timers.tmrautospin.stop();
    meters.LABLASTBET->hide();
    meters.lbllast->hide();
    meters.LABTHISWIN->show();
    meters.Lblcurrentwin->show();
    meters.LABWIN->setCaption(plainCredit(series.totalwin));
    meters.lblwin->setCaption(dollarForm(spin.spinwin));
    meters.Lblcurrentwin->setCaption(plainCredit(spin.spinwin));
    setMenusEnabled(false);
    buttons.notes->hide();
    buttons.autoplayon->hide();
    buttons.autoplayoff->hide();
    buttons.autoplayon->setEnabled(false);
    buttons.autoplayoff->setEnabled(false);
    KeyPreview = false;
    for (int i = 1; i <= 6; ++i)
        buttons.play[i]->hide();
    for (int i = 1; i <= 5; ++i)
        buttons.payline[i]->hide();
    buttons.COINSIN->hide();
    buttons.doublebutton->hide();
    meters.spinsleft->show();
    meters.spinsleft->setCaption("  Freegames Won = " + QString::number(announced));
    playSound(117);
    svc.pacer.sleepMs(2000);
}

void Vel::endOfSpin() {
    const DisplayTimerStarts starts = displayTimersFor(spin, numlines, series, curline);
    if (starts.Timer4) startTimer(timers.Timer4);
    if (starts.timerwild) startTimer(timers.timerwild);
    if (starts.tmrlineflash) startTimer(timers.tmrlineflash);

    if (series.freespinmode == -1) {
        meters.spinsleft->show();
        const FreeSpinEnd end = endOfFreeSpin(series, spin.scattercount);
        if (end.showRemaining)
            meters.spinsleft->setCaption("     Freespins Remaining =  " + QString::number(end.remaining));
        // Spins are left: Timerwincounter_Timer shows the win for just over 20 ticks, then starts
        // Timerrespin, which presses the bet button.
        if (!end.seriesComplete) {
            startTimer(timers.Timerwincounter);
            return;
        }
        meters.spinsleft->setCaption("Freespins Completed          ");
        // Autoplay takes the series without the player. The payout clears freespinmode, so the win
        // counter started after it follows its paid-spin path and launches no respin.
        if (autoplaymode == 10) {
            startTimer(timers.tmrautospin);
            buttons.takewin->press();
            startTimer(timers.Timerwincounter);
        } else {
            meters.LABWIN->setCaption(plainCredit(series.totalwin));
            meters.lblwin->setCaption(dollarForm(spin.spinwin));
            meters.Lblcurrentwin->setCaption(plainCredit(spin.spinwin));
            buttons.takewin->setEnabled(true);
            buttons.takewin->show();
        }
        return;
    }
    // Reached only outside a series, because the branch above returns on both of its paths; the
    // wins of a series wait for Take Win.
    ledger.creditSpinWin();
    if (spin.spinwin < 1) {
        meters.LABWIN->setCaption("No Win");
        meters.lblwin->setCaption("");
    } else {
        startTimer(timers.Timerwincounter);
    }
    if (offersDoubleUp(spin.spinwin, series, autoplaymode)) buttons.doublebutton->setEnabled(true);
}

} // namespace velora
