#pragma once
// Small rules of the win presentation: the count-up's step, the free-spin multiplier draw and the badge sets,
// and the saturating display tick clock.

#include <QtGlobal>

namespace velora {

// The step the count-up adds next, chosen by the amount already shown.
qint16 countUpStep(qint32 reached);

struct MultiplierDraw {
    qint16 wildmultiplier;
    qint16 badgeframe; // start value: above the set, so the first badge tick starts the set afresh
};
// The multiplier for d = 1..25 (1 in 25 gives x10, 4 in 25 x5, 9 in 25 x3, 11 in 25 x2).
MultiplierDraw multiplierForDraw(int d);
// d = Int(25 * f) + 1 for a fraction f in [0, 1).
int multiplierDrawFrom(double f);

// Last badge picture of the set of a multiplier (12, 16, 20, 24), 0 for a multiplier without badges.
qint16 badgeLastFor(qint16 wildmultiplier);

// The display tick clock stops at its largest value rather than wrapping.
inline void tick(qint16& clock) {
    if (clock < 32767) ++clock;
}

} // namespace velora
