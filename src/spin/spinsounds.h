#pragma once
// Which clips a spin plays as its reels come to rest and for the size of its win. Clips are named by their
// resource number (116 is the reel stop); 0 plays nothing.

#include "spin/spinresult.h"

namespace velora {

constexpr int soundReelStop = 116;

struct ReelStopSounds {
    int stop = 0;    // played first
    int scatter = 0; // played right after, cutting the stop sound off
};

// The clips for `reel` (1..5) coming to rest. A free spin is silent; a held reel has no stop sound; reels 4
// and 5 sound their scatter only when another scatter is in view as well.
ReelStopSounds reelStopSounds(int reel, const SpinResult& result, const WildHold& hold, qint16 freespinmode);

// The win-size clip for a win in credits; 0 for no win.
int winSizeSound(qint32 spinwin);

// Whether the win-size stage runs at all (its sound, the no-win step reset and its yield): not in a free spin
// and not when three or more scatters show, as the award plays its own fanfare.
inline bool winSizeStageRuns(qint16 freespinmode, qint16 scattercount) {
    return freespinmode != -1 && scattercount <= 2;
}

} // namespace velora
