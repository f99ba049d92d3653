/*
 * Turns the scatter count and line sums of a drawn outcome into the spin's win. scoreStops keeps
 * the order the stages need: clear the record, score reels 1 to 5, then evaluate. Weights left
 * over from an earlier draw would add up to false runs.
 */
#include "spin/evaluation.h"

#include <limits>

namespace velora {
namespace {

// An addition that would leave the 32-bit range is not made.
void addWin(qint32& spinwin, qint64 amount) {
    const qint64 sum = qint64(spinwin) + amount;
    if (sum >= std::numeric_limits<qint32>::min() && sum <= std::numeric_limits<qint32>::max())
        spinwin = qint32(sum);
}

} // namespace

void evaluatePays(SpinResult& result, qint16 linebet, qint16 numlines, qint16& curline) {
    result.spinwin = 0;
    result.winline.fill(0);

    // The stake uses numlines as passed, not the capped count: linebet 2 on 25 lines with 3
    // scatters adds 2 * 25 * 5 = 250.
    if (const int factor = scatterFactor(result.scattercount))
        addWin(result.spinwin, qint64(linebet) * numlines * factor);

    // Lines beyond the 25 that exist are skipped like any failing step.
    const int last = qMin<int>(numlines, paylineCount);
    for (int n = 1; n <= last; ++n) {
        for (Symbol s : payOrder) {
            const int count = lineSumCount(result.lineSum(s)[n]);
            if (count == 0) continue;
            const int factor = payFactor(s, count);
            // Two Js code a count of 2 but have factor 0, so the line stays unmarked.
            if (factor == 0) continue;
            addWin(result.spinwin, qint64(linebet) * factor);
            // Reel 1 carries no eagle, so only the symbol it shows on a line can pay there and
            // these marks are set at most once per line.
            result.winline[n] = qint16(n);
            result.wincount[n] = qint16(count);
        }
    }
    if (numlines < std::numeric_limits<qint16>::max()) curline = qint16(numlines + 1);
}

qint32 scoreStops(SpinResult& result, WildHold& hold, const ReelArray& stops, qint16 linebet,
                  qint16 numlines) {
    resetForDraw(result);
    // resetForDraw leaves wincount alone, so an old count would survive on a line that no longer
    // wins.
    result.wincount.fill(0);
    for (int r = 1; r <= reelCount; ++r)
        scoreReel(result, hold, r, stops[r]);
    qint16 curline = 0;
    evaluatePays(result, linebet, numlines, curline);
    return result.spinwin;
}

} // namespace velora
