/*
 * Works out a spin's reel motion as a list of frames before anything is drawn. Reel 1 turns first
 * with the others following, then reels 2 to 5 take their turns while the reel before settles
 * back, and a closing stretch settles reel 5. The plan and releaseHeldReels both read reelheld, so
 * they must come before endHeldReels clears it.
 */
#include "spin/reelanimation.h"

namespace velora {
namespace {

bool held(const WildHold& hold, int reel) {
    return WildHold::canHold(reel) && hold.reelheld[reel] > 0;
}

// There is no bounds check: moves has five places, enough because a frame moves a reel at most
// once.
void addMove(AnimationFrame& f, int reel, qint32 top) {
    f.moves[f.moveCount++] = StripMove{reel, top};
}

} // namespace

ReelAnimationParams animationParams(qint16 reelspeed) {
    struct Row {
        qint16 speed;
        qint32 step;
        qint16 spindelay;
        int passes;
    };
    static constexpr Row table[] = {
        {1, 1400, 10, 6}, {2, 1000, 12, 5}, {4, 800, 14, 4}, {8, 600, 16, 3}, {10, 400, 18, 2}};
    const Row* row = &table[0];
    for (const Row& r : table)
        if (r.speed == reelspeed) row = &r;
    ReelAnimationParams p;
    p.reelspeed = row->speed;
    p.step = row->step;
    p.spindelay = row->spindelay;
    p.sleepMs = row->speed + row->spindelay;
    p.passes = row->passes;
    // Matches the pos loops, which include their starting point: at step 1000, 4050 / 1000 + 1 = 5
    // frames, from 4050 to 50 twips above the target.
    p.framesPerPass = passRiseTwips / row->step + 1;
    return p;
}

ReelAnimationPlan planReelAnimation(qint16 reelspeed, const std::array<qint32, reelCount + 1>& reeltop,
                                    const WildHold& hold) {
    ReelAnimationPlan plan;
    plan.params = animationParams(reelspeed);
    const ReelAnimationParams& p = plan.params;
    // The 13 are the closing frames of reel 5: 600 / 50 + 1.
    plan.frames.reserve(reelOnePasses * p.framesPerPass + (reelCount - 1) * p.passes * p.framesPerPass + 13);

    // Reel 1 leads, and every other reel turns with it at the same loop position.
    for (int pass = 0; pass < reelOnePasses; ++pass) {
        for (qint32 pos = reeltop[1] - passRiseTwips; pos <= reeltop[1]; pos += p.step) {
            AnimationFrame f;
            addMove(f, 1, pos + overshootTwips);
            for (int r = 2; r <= reelCount; ++r)
                if (!held(hold, r)) addMove(f, r, pos);
            plan.frames.push_back(f);
        }
    }
    plan.frames.back().reelStopped = 1;

    // Settling starts from the target plus the overshoot, not from the last position drawn, so the
    // reel ends exactly on its target at every step size.
    qint32 restPoint = reeltop[1] + overshootTwips;
    for (int reel = 2; reel <= reelCount; ++reel) {
        qint32 settle = 0;
        for (int pass = 0; pass < p.passes; ++pass) {
            for (qint32 pos = reeltop[reel] - passRiseTwips; pos <= reeltop[reel]; pos += p.step) {
                AnimationFrame f;
                // The previous reel is home after 600 / 60 = 10 frames; even the shortest turn, 6
                // passes of 3 frames at speed 1, has 18.
                if (settle < overshootTwips) {
                    settle += settleStepTwips;
                    if (!held(hold, reel - 1)) addMove(f, reel - 1, restPoint - settle);
                }
                // A held reel still uses up its whole turn, and the reel before it settles during
                // those frames.
                if (!held(hold, reel)) addMove(f, reel, pos + overshootTwips);
                for (int r = reel + 1; r <= reelCount; ++r)
                    if (!held(hold, r)) addMove(f, r, pos);
                plan.frames.push_back(f);
            }
        }
        plan.frames.back().reelStopped = reel;
        restPoint = reeltop[reel] + overshootTwips;
    }

    for (qint32 settle = 0; settle <= overshootTwips; settle += lastSettleStepTwips) {
        AnimationFrame f;
        addMove(f, reelCount, restPoint - settle);
        plan.frames.push_back(f);
    }
    return plan;
}

void releaseHeldReels(WildHold& hold) {
    // A reel whose wild has just landed has holdreel set but not reelheld, so its request
    // survives. scoreReel raises the request again for a held wild, so dropping it has to follow
    // the scoring.
    for (int r = 2; r <= 4; ++r)
        if (hold.reelheld[r] > 0) hold.holdreel[r] = 0;
}

void endHeldReels(WildHold& hold) {
    hold.reelheld.fill(0);
}

} // namespace velora
