/*
 * Stateless threshold rules: each function maps its argument alone to a step, a multiplier or a
 * picture number, so the caller keeps the running amount or the draw.
 */
#include "presentation/presentationlogic.h"

#include <cmath>

namespace velora {

qint16 countUpStep(qint32 reached) {
    if (reached < 1) return 0;
    if (reached <= 100) return 5;
    if (reached <= 120) return 10;
    if (reached <= 150) return 15;
    if (reached <= 200) return 40;
    if (reached <= 300) return 50;
    if (reached <= 450) return 80;
    if (reached <= 600) return 60;
    if (reached <= 700) return 100;
    if (reached <= 1000) return 150;
    if (reached <= 1500) return 200;
    return 500;
}

MultiplierDraw multiplierForDraw(int d) {
    if (d <= 1) return {10, 44};
    if (d <= 5) return {5, 40};
    if (d <= 14) return {3, 36};
    return {2, 32};
}

int multiplierDrawFrom(double f) {
    // The negated test also turns NaN into 0. A fraction of 0.5 gives floor(12.5) + 1 = 13, so x3;
    // exactly 1.0 would give 26 and is capped at 25.
    if (!(f >= 0.0)) f = 0.0;
    const int d = int(std::floor(f * 25.0)) + 1;
    return d > 25 ? 25 : d;
}

qint16 badgeLastFor(qint16 wildmultiplier) {
    switch (wildmultiplier) {
    case 2:
        return 12;
    case 3:
        return 16;
    case 5:
        return 20;
    case 10:
        return 24;
    default:
        return 0;
    }
}

} // namespace velora
