/*
 * Counts a free-spin series from its award to its last spin. awardFreeSpins raises the budget in
 * freespinstotal, endOfFreeSpin counts evaluated spins in freespinsplayed, and the series ends
 * when the two are equal. displayTimersFor reads the same state to choose the wild animation.
 */
#include "spin/freespins.h"

#include "game/money.h"

#include <limits>

namespace velora {
qint16 freeGamesWon(qint16 scattercount) {
    switch (scattercount) {
    case 3:
        return 10;
    case 4:
        return 20;
    case 5:
        return 30;
    default:
        return 0;
    }
}

// Three scatters with freespinmode at 0 add 10 + 1 = 11 to the budget; the same scatters during a
// series add 10.
qint16 awardFreeSpins(FreeSpinSeries& series, qint16& howmanyspins, qint16 scattercount) {
    const qint16 announced = freeGamesWon(scattercount);
    checkedAdd(howmanyspins, 1);
    // At a first award the awarding spin is itself one of the series' spins.
    checkedAdd(series.freespinstotal, announced + (series.freespinmode == 0 ? 1 : 0));
    return announced;
}

FreeSpinEnd endOfFreeSpin(FreeSpinSeries& series, qint16 scattercount) {
    FreeSpinEnd end;
    if (series.freespinsplayed > 0 && scattercount < 3) {
        // The current spin is counted further down, so the 1 taken off stands for it: with a
        // budget of 11 and 1 played, 9 remain.
        const qint32 left = qint32(series.freespinstotal) - 1 - series.freespinsplayed;
        if (left >= std::numeric_limits<qint16>::min() && left <= std::numeric_limits<qint16>::max()) {
            end.showRemaining = true;
            end.remaining = qint16(left);
        }
    }
    checkedAdd(series.freespinsplayed, 1);
    // A spin that awards more games returns here even if the counts meet.
    if (scattercount >= 3 || series.freespinsplayed != series.freespinstotal) return end;
    end.seriesComplete = true;
    series.freespinmode = 0;
    return end;
}

DisplayTimerStarts displayTimersFor(const SpinResult& result, qint16 numlines, const FreeSpinSeries& series,
                                    qint16& curline) {
    DisplayTimerStarts starts;
    const int last = qMin<int>(numlines, paylineCount);
    for (int n = 1; n <= last; ++n) {
        if (result.wildline[n] > 0 && series.freespinsplayed == 0) starts.Timer4 = true;
        if (result.wildline[n] > 0 && series.freespinmode == -1) starts.timerwild = true;
        // evaluatePays sets wincount only on lines that pay, so two Js do not start the flash.
        if (result.wincount[n] >= 2) starts.tmrlineflash = true;
    }
    if (numlines < std::numeric_limits<qint16>::max()) curline = qint16(numlines + 1);
    return starts;
}

} // namespace velora
