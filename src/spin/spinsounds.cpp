/*
 * Chooses clip numbers from a spin's scored record and its win, and leaves the playing to the
 * caller.
 */
#include "spin/spinsounds.h"

namespace velora {

ReelStopSounds reelStopSounds(int reel, const SpinResult& result, const WildHold& hold, qint16 freespinmode) {
    ReelStopSounds s;
    if (freespinmode == -1 || reel < 1 || reel > reelCount) return s;
    if (!(WildHold::canHold(reel) && hold.reelheld[reel] > 0)) s.stop = soundReelStop;
    const bool scatter = result.scattercell[reel] > 0;
    static constexpr int scatterClip[reelCount + 1] = {0, 119, 120, 121, 122, 123};
    // scattercount includes this reel's own scatter, so 2 means there is one on another reel.
    if (scatter && (reel <= 3 || result.scattercount >= 2)) s.scatter = scatterClip[reel];
    return s;
}

int winSizeSound(qint32 spinwin) {
    struct Band {
        qint32 upTo;
        int clip;
    };
    // 31 to 40 shares the clip of 11 to 21; everything above 750 shares the last.
    static constexpr Band bands[] = {{5, 101},   {10, 102},  {21, 103},  {30, 104},  {40, 103},
                                     {50, 106},  {100, 107}, {120, 108}, {150, 109}, {200, 110},
                                     {300, 111}, {450, 112}, {600, 113}, {750, 114}};
    if (spinwin < 1) return 0;
    // The first band that reaches the win decides, so upTo must ascend: 21 gives clip 103, 22
    // gives 104, and 751 passes them all.
    for (const Band& b : bands)
        if (spinwin <= b.upTo) return b.clip;
    return 115;
}

} // namespace velora
