#include "game/money.h"
#include "game/vel.h"

#include <QApplication>

#include <cstdio>

namespace velora {

void Vel::requestClose() {
    if (closing || unloaded) return;
    // A spin is never cut short: its stake is already taken and its win must still reach the credit.
    if (spinRunning) {
        closePending = true;
        return;
    }
    Form_QueryUnload();
}

void Vel::finishSpinExtent() {
    if (closePending && !closing && !unloaded) {
        closePending = false;
        Form_QueryUnload();
    }
}

// Money that is out of the credit but still the player's (a gamble's stake, an unpaid series total) goes back
// into the credit before the record is saved, so that closing the game never loses it.
void Vel::settleOpenAmounts() {
    settleGamble();
    // The series total is paid by Take Win; until then it is the player's all the same.
    if (series.totalwin > 0 && checkedAdd(player.bank, series.totalwin)) series.totalwin = 0;
}

void Vel::shutDownSteps() {
    playSound(124);
    settleOpenAmounts();
    if (!saveRecord(svc.settings, mod.playernumber, player))
        std::fprintf(stderr, "velora: the player record could not be saved\n");
    svc.display.switchMode(0, 0);
    for (QTimer* t : {&timers.tmrlineflash, &timers.Timerscatters, &timers.Timer4, &timers.timerwild,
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
    if (closing || unloaded) return;
    if (spinRunning) {
        closePending = true;
        return;
    }
    closing = true;
    shutDownSteps();
    // Unloading raises the close request, which runs the shut-down steps again and ends the program.
    exitUnloading = true;
    Form_QueryUnload();
}

} // namespace velora
