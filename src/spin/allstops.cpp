/*
 * Builds the tables from which the nested loops in forEach pay a combination by lookup, and adds
 * up their results. The constructor first records each reel's contribution at each stop, then the
 * pay of each partial sum, then the scatter pays; totals() only reads them.
 */
#include "spin/allstops.h"

namespace velora {

AllStops::AllStops(qint16 linebet, qint16 lines) : numlines(lines), stakeCredits(qint32(linebet) * lines) {
    Q_ASSERT(lines >= 1 && lines <= paylineCount);

    SpinResult scratch;
    WildHold hold;
    for (int r = 1; r <= reelCount; ++r) {
        for (int s = 1; s <= stopCount; ++s) {
            // Reset for each stop, so the sums below hold one reel's contribution and not a
            // running total.
            resetForDraw(scratch);
            scoreReel(scratch, hold, r, qint16(s));
            scatters[r][s] = scratch.scattercount;
            for (int n = 1; n <= paylineCount; ++n) {
                quint16 mask = 0;
                for (int x = 0; x < lineSymbolCount; ++x) {
                    const qint16 sum = scratch.lineSum(Symbol(x))[n];
                    // A payline crosses one row of each reel, so a reel gives a sum its weight or nothing.
                    Q_ASSERT(sum == 0 || sum == reelWeight[r]);
                    if (sum) mask |= quint16(1u << x);
                }
                lineMask[r][s][n] = mask;
            }
        }
    }

    for (int x = 0; x < lineSymbolCount; ++x) {
        for (int k = 1; k <= reelCount; ++k) {
            const int later = reelCount - k;
            for (int p = 0; p < 52; ++p) {
                qint32 pay = 0;
                // Each subset is one choice of later reels that add their weight, bit j standing
                // for reel k + 1 + j; the first differing pay ends the search. With k = 3 there
                // are 4 subsets. With k = 5 only the empty one runs, so forEach can add the entry
                // without testing for stillOpen.
                for (int subset = 0; subset < (1 << later) && pay != stillOpen; ++subset) {
                    int sum = p;
                    for (int j = 0; j < later; ++j)
                        if (subset & (1 << j)) sum += reelWeight[k + 1 + j];
                    const qint32 here = qint32(linebet) * payFactor(Symbol(x), lineSumCount(sum));
                    pay = (subset == 0 || pay == here) ? here : stillOpen;
                }
                settled[x][k][p] = pay;
            }
        }
    }

    for (int c = 0; c <= reelCount; ++c)
        scatterPay[c] = stakeCredits * scatterFactor(c);
}

StopCombinationTotals AllStops::totals() const {
    StopCombinationTotals t;
    const qint64 twice = 2 * qint64(stakeCredits);
    forEach([&](const ReelArray&, qint32 win, qint16 scattercount) {
        ++t.outcomes;
        t.totalWin += win;
        t.scattersThreeOrMore += scattercount >= 3;
        t.aboveTwiceStake += win > twice;
    });
    // The 64-bit count keeps the product in 64 bits: 5,153,632 combinations at a stake of 1,000
    // already exceed 32.
    t.staked = t.outcomes * stakeCredits;
    return t;
}

} // namespace velora
