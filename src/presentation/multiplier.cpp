#include "game/vel.h"
#include "presentation/presentationlogic.h"

namespace velora {

void Vel::freespinbusiness() {
    svc.random.reseed();
    const MultiplierDraw drawn = multiplierForDraw(multiplierDrawFrom(svc.random.fraction()));
    series.wildmultiplier = drawn.wildmultiplier;
    badgeframe = drawn.badgeframe;
    // The multiplier stands only when a wild is one of the matched symbols of a winning played line.
    bool qualifies = false;
    for (curline = 1; curline <= numlines && curline <= paylineCount; ++curline) {
        const int k = spin.wincount[curline];
        if (k < 2) continue;
        for (int r = 2; r <= qMin(k, 4); ++r)
            if (paylineCell(curline, r) == spin.wildcell[r]) qualifies = true;
    }
    curline = qint16(numlines + 1);
    if (!qualifies) series.wildmultiplier = 1;
}

} // namespace velora
