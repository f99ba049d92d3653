/*
 * Fills the outcome record reel by reel: drawReel settles the stop and scoreReel adds the visible
 * symbols to the sums. resetForDraw must run before the first reel, because scoring adds to what
 * is there. The hold links one spin to the next: a wild raises holdreel, and the next draw of that
 * reel keeps its stop.
 */
#include "spin/spinresult.h"

#include "platform/services.h"

#include <cmath>

namespace velora {

void clearForSpin(SpinResult& result) {
    result.scattercell.fill(0);
    result.wincount.fill(0);
}

void resetForDraw(SpinResult& result) {
    result.scattercell.fill(0);
    result.wildcell.fill(0);
    result.scattercount = 0;
    for (int s = 0; s < lineSymbolCount; ++s)
        result.lineSum(Symbol(s)).fill(0);
    result.wildline.fill(0);
}

// 0.5 gives floor(11) + 1 = 12. The limits are tested as doubles, before a cast that could not
// hold every value; NaN fails the first test and gives stop 1.
qint16 stopFromFraction(double f) {
    const double s = std::floor(f * stopCount) + 1;
    // A source outside [0, 1) must still give a stop the strip has.
    if (!(s >= 1)) return 1;
    if (s > stopCount) return stopCount;
    return qint16(s);
}

void drawReel(SpinResult& result, WildHold& hold, int reel, RandomSource& random) {
    if (reel < 1 || reel > reelCount) return;
    qint16 stop = result.reelstop[reel];
    if (WildHold::canHold(reel) && hold.holdreel[reel] > 0) {
        hold.reelheld[reel] = 1;
    } else {
        random.reseed();
        stop = stopFromFraction(random.fraction());
    }
    // A held reel is scored again too, since resetForDraw has wiped its weights.
    scoreReel(result, hold, reel, stop);
}

void scoreReel(SpinResult& result, WildHold& hold, int reel, qint16 stop) {
    if (reel < 1 || reel > reelCount || stop < 1 || stop > stopCount) return;
    result.reelstop[reel] = stop;
    result.reeltop[reel] = restingTopTwips(stop);
    const qint16 w = reelWeight[reel];
    int scatterRow = -1, wildRow = -1;
    for (int r = 0; r < 3; ++r) {
        const Row row = Row(r);
        const Symbol s = stripSymbol(reel, stop + r);
        const RowTable& lines = rowTable(reel, row);
        if (s == Symbol::Mountain) {
            scatterRow = r;
        } else if (s == Symbol::Eagle) {
            wildRow = r;
            for (int i = 1; i < int(lines.size()); ++i) {
                const int n = lines[i];
                if (n == 0) continue;
                // The wild stands in for each line symbol: shield, wild, shield on reels 1 to 3
                // sum to 8 + 7 + 6 = 21, a run of three.
                for (int x = 0; x < lineSymbolCount; ++x)
                    result.lineSum(Symbol(x))[n] += w;
                result.wildline[n] = w;
            }
        } else {
            LineArray& sums = result.lineSum(s);
            for (int i = 1; i < int(lines.size()); ++i)
                if (const int n = lines[i]) sums[n] += w;
        }
    }
    // Mountains lie far enough apart on the strips that a reel shows at most one, so a single row
    // is enough.
    if (scatterRow >= 0) {
        ++result.scattercount;
        result.scattercell[reel] = qint16(highlightCell(reel, Row(scatterRow)));
    }
    if (wildRow >= 0) {
        result.wildcell[reel] = qint16(highlightCell(reel, Row(wildRow)));
        if (WildHold::canHold(reel)) hold.holdreel[reel] = 1;
    }
}

} // namespace velora
