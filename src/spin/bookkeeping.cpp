/*
 * Changes the caller's spin, hold and series through references and keeps no state. spinbusiness
 * runs the steps in order: resets, the multiplier in a series, the draw, the verdict, and the
 * clearing when the outcome is rejected.
 */
#include "spin/bookkeeping.h"

#include "game/money.h"

#include <cmath>
#include <limits>

namespace velora {
void evaluationResets(qint16& reelspeed, FreeSpinSeries& series, qint32& riskamount) {
    if (reelspeed == 0) reelspeed = 1;
    if (series.freespinmode == 0) series.wildmultiplier = 1;
    riskamount = 0;
}

void multiplyFreeSpinWin(qint32& spinwin, qint16 wildmultiplier) {
    const qint64 multiplied = qint64(spinwin) * wildmultiplier;
    if (multiplied >= std::numeric_limits<qint32>::min() && multiplied <= std::numeric_limits<qint32>::max())
        spinwin = qint32(multiplied);
}

qint16 bigWinDraw(qint16 machinepay, double f) {
    // With machinepay 10 and f = 0.37 this is floor(3.7) + 1 = 4.
    const double r = std::floor(machinepay * f) + 1;
    if (!(r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max())) return 1;
    return qint16(r);
}

bool outcomeStands(qint16 draw, const WildHold& hold, qint32 spinwin, qint32 stake) {
    // At a stake of 25 a win of 50 stands; 51 needs a draw of 1 or a held reel.
    return draw == 1 || hold.reelheld[2] > 0 || hold.reelheld[3] > 0 || hold.reelheld[4] > 0 ||
           qint64(spinwin) <= 2 * qint64(stake);
}

void discardOutcome(SpinResult& result, WildHold& hold, FreeSpinSeries& series) {
    result.spinwin = 0;
    result.scattercount = 0;
    series.wildmultiplier = 1;
    hold.holdreel.fill(0);
    result.wincount.fill(0);
}

} // namespace velora
