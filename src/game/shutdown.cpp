#include "game/vel.h"

#include <QApplication>

#include <cstdio>
#include <utility>

namespace velora {

void Vel::requestClose(CloseCause cause) {
    if (!started) {
        // The large-fonts warning or the already-running notice is up: the program ends as those would end
        // it, with nothing written.
        startAbandoned = true;
        QCoreApplication::exit(endStatus);
        return;
    }
    if (cause == CloseCause::Unattended) {
        closeCause = CloseCause::Unattended;
        // Nobody will answer the failed save's box: it is closed, and the failure is reported where it can
        // be.
        if (retryBoxOpen) svc.dialogs.dismiss();
    }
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
        requestClose(closeCause);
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
    saveAtClose();
    svc.display.switchMode(0, 0);
    for (GameTimer* t : {&timers.tmrlineflash, &timers.Timerscatters, &timers.Timer4, &timers.timerwild,
                         &timers.tmrautospin, &timers.Timerrespin, &timers.Timerwincounter})
        t->stop();
    svc.pacer.yield();
}

// A save that fails at a close the player asked for is put to the player, who may try again or quit without
// it; at an end nobody can answer, it is reported on stderr and in the exit status.
void Vel::saveAtClose() {
    if (saveAbandoned) return;
    for (;;) {
        // Through the copy like every save of the seat: a change the options window has not saved yet is in
        // neither, and a copy older than the record would be restored over it.
        recordSaved = saveSeatRecord();
        if (recordSaved) {
            endStatus = 0;
            return;
        }
        const QString where = svc.settings.location(playerApp);
        const QString why = svc.settings.problem(playerApp);
        endStatus = 1;
        if (closeCause == CloseCause::Player) {
            retryBoxOpen = true;
            const bool again = svc.dialogs.askRetry(
                this, "Velora",
                QStringLiteral(
                    "The player record could not be saved to\n%1\n\nReason: %2.\n\nTry again, or quit "
                    "without saving: the play since the game started is then lost.")
                    .arg(where, why.isEmpty() ? QStringLiteral("unknown") : why),
                QStringLiteral("Quit without saving"));
            retryBoxOpen = false;
            if (again) continue;
            if (closeCause == CloseCause::Player) {
                saveAbandoned = true;
                return;
            }
        }
        std::fprintf(stderr, "velora: the player record could not be saved to %s: %s\n", qPrintable(where),
                     qPrintable(why.isEmpty() ? QStringLiteral("unknown reason") : why));
        return;
    }
}

void Vel::Form_QueryUnload() {
    if (unloaded || (closing && !exitUnloading)) return;
    closing = true;
    exitUnloading = false;
    shutDownSteps();
    // A clean end: the record holds the session, or the player chose to let it go. Otherwise the recovery
    // copy stays for the next start.
    if (recordSaved || saveAbandoned) {
        recoveryOn = false;
        svc.settings.removeRecovery();
    }
    unloaded = true;
    hide();
    emit programEnded();
    QCoreApplication::exit(endStatus);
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
