#pragma once
// The reel animation of a spin as a plan of frames: which strips move where in each frame, how long each
// frame sleeps, and after which frame each reel has come to rest. The window replays it frame by frame.

#include "spin/spinresult.h"

#include <vector>

namespace velora {

struct ReelAnimationParams {
    qint16 reelspeed = 1; // the speed the parameters belong to
    qint32 step = 0;      // twips per frame
    qint16 spindelay = 0;
    qint32 sleepMs = 0; // reelspeed + spindelay
    int passes = 0;     // passes of each of reels 2..5 (reel 1 always turns 6)
    int framesPerPass = 0;
};

constexpr int reelOnePasses = 6;
constexpr qint32 passRiseTwips = 4050; // a pass starts this far above the target
constexpr qint32 overshootTwips = 600; // a turning reel is drawn this far below its loop position
constexpr qint32 settleStepTwips = 60; // reels 1..4 settle back by this per frame
constexpr qint32 lastSettleStepTwips = 50;

// Parameters for a reel speed of 1, 2, 4, 8 or 10. Any other value gets the parameters of speed 1 (sleep
// included), so that the animation always ends.
ReelAnimationParams animationParams(qint16 reelspeed);

struct StripMove {
    int reel = 0;
    qint32 top = 0; // twips
};

struct AnimationFrame {
    std::array<StripMove, reelCount> moves{}; // applied in this order, then the frame sleeps
    int moveCount = 0;
    int reelStopped = 0; // after this frame's sleep this reel has come to rest (its stop sounds); 0 for none
};

struct ReelAnimationPlan {
    ReelAnimationParams params;
    std::vector<AnimationFrame> frames;
};

// The whole animation towards the targets reeltop[1..5]; reels held in this spin never move.
ReelAnimationPlan planReelAnimation(qint16 reelspeed, const std::array<qint32, reelCount + 1>& reeltop,
                                    const WildHold& hold);

// Releases the wild hold the way the animation does: a reel held in this spin gives up its hold request for
// the next spin (this happens in the first frame), and after the last frame no reel counts as held.
void releaseHeldReels(WildHold& hold);
void endHeldReels(WildHold& hold);

// Replays a plan: moveStrip(reel, top) for every move, sleep(ms) after each frame, reelStopped(reel) after
// the frame that brings a reel to rest; the hold is released in the first frame and ended after the last.
template <typename Move, typename Sleep, typename Stopped>
void replayReelAnimation(const ReelAnimationPlan& plan, WildHold& hold, Move&& moveStrip, Sleep&& sleep,
                         Stopped&& reelStopped) {
    bool first = true;
    for (const AnimationFrame& f : plan.frames) {
        for (int i = 0; i < f.moveCount; ++i)
            moveStrip(f.moves[i].reel, f.moves[i].top);
        if (first) {
            releaseHeldReels(hold);
            first = false;
        }
        sleep(plan.params.sleepMs);
        if (f.reelStopped) reelStopped(f.reelStopped);
    }
    endHeldReels(hold);
}

} // namespace velora
