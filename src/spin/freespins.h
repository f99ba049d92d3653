#pragma once
// The state of a free-spin series and the arithmetic of its award, of the end of each of its spins and of the
// display timers a spin's end starts.

#include "spin/spinresult.h"

namespace velora {

struct FreeSpinSeries {
    qint16 freespinmode = 0;    // -1 while a series runs, else 0
    qint16 freespinstotal = 0;  // spin budget: free spins awarded plus one for the awarding spin
    qint16 freespinsplayed = 0; // spins evaluated in the series, the awarding spin included
    qint32 totalwin = 0;        // series total
    qint16 wildmultiplier = 1;  // 1, 2, 3, 5 or 10
    qint32 takenwin = 0;        // what the last Take Win paid, for the next Double Up
};

// Free games announced for the scatters in view: 10, 20 or 30 for 3, 4 or 5; 0 below 3.
qint16 freeGamesWon(qint16 scattercount);

// The award's counting, between its pause and its yield: one more award for the player, and the budget grows
// by the announced games (plus the awarding spin itself at a first award). The spin's win joins the series
// total through the ledger. freespinmode is not changed here: it turns -1 after the award's yield. An
// addition that would overflow is not made. Returns the announced number.
qint16 awardFreeSpins(FreeSpinSeries& series, qint16& howmanyspins, qint16 scattercount);

struct FreeSpinEnd {
    bool showRemaining = false; // "Freespins Remaining" gets `remaining`
    qint16 remaining = 0;
    bool seriesComplete = false; // freespinmode has gone back to 0
};
// End of a spin evaluated in free-spin mode (the awarding spin included): counts the spin and tells whether
// the series is complete. A spin with three or more scatters never completes it.
FreeSpinEnd endOfFreeSpin(FreeSpinSeries& series, qint16 scattercount);

struct DisplayTimerStarts {
    bool Timer4 = false;       // wild animation
    bool timerwild = false;    // wild animation with the multiplier badge
    bool tmrlineflash = false; // winning-line display
};
// Which display timers a spin's end starts, from its played lines; leaves curline at numlines + 1.
DisplayTimerStarts displayTimersFor(const SpinResult& result, qint16 numlines, const FreeSpinSeries& series,
                                    qint16& curline);

// Whether the end of a spin outside a series offers the Double Up.
inline bool offersDoubleUp(qint32 spinwin, const FreeSpinSeries& series, qint16 autoplaymode) {
    return spinwin > 0 && series.freespinstotal < 1 && autoplaymode == 0;
}

} // namespace velora
