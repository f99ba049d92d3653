#include "game/vel.h"

#include <QApplication>

#include <cstdio>
#include <utility>

namespace velora {

void Vel::requestClose() {
    switch (gate(Input::Close)) {
    case Verdict::Refuse:
        return;
    case Verdict::Defer:
        // A spin or a card bet is never cut short: its stake is already taken and its result must still be
        // booked. "&exit", if it came first, keeps its own steps.
        if (closePending == PendingClose::None) closePending = PendingClose::Close;
        return;
    case Verdict::Act:
        Form_QueryUnload();
        return;
    }
}

void Vel::finishSpinExtent() {
    if (spinRunning || cardBetRunning) return;
    switch (std::exchange(closePending, PendingClose::None)) {
    case PendingClose::None:
        return;
    case PendingClose::Close:
        requestClose();
        return;
    case PendingClose::Exit:
        mnuexit_Click();
        return;
    }
}

// Money that is out of the credit but still the player's (a gamble's stake, an unpaid series total) goes back
// into the credit before the record is saved, so that closing the game never loses it.
void Vel::settleOpenAmounts() {
    ledger.settleForClose();
}

void Vel::shutDownSteps() {
    playSound(124);
    settleOpenAmounts();
    if (!saveRecord(svc.settings, mod.playernumber, player))
        std::fprintf(stderr, "velora: the player record could not be saved\n");
    svc.display.switchMode(0, 0);
    for (GameTimer* t : {&timers.tmrlineflash, &timers.Timerscatters, &timers.Timer4, &timers.timerwild,
                      &timers.tmrautospin, &timers.Timerrespin, &timers.Timerwincounter})
        t->stop();
    svc.pacer.yield();
}

void Vel::Form_QueryUnload() {
    if (unloaded || (closing && !exitUnloading)) return;
    closing = true;
    exitUnloading = false;
    shutDownSteps();
    unloaded = true;
    hide();
    emit programEnded();
    QCoreApplication::exit(0);
}

void Vel::mnuexit_Click() {
    switch (gate(Input::MenuExit)) {
    case Verdict::Refuse:
        return;
    case Verdict::Defer:
        closePending = PendingClose::Exit;
        return;
    case Verdict::Act:
        break;
    }
    closing = true;
    shutDownSteps();
    // Unloading raises the close request, which runs the shut-down steps again and ends the program.
    exitUnloading = true;
    Form_QueryUnload();
}

} // namespace velora
