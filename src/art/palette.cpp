/*
 * Reads a payline's stored colour as a marker fill, then settles the ink for its number by
 * comparing luminance contrast against black and white.
 */
#include "art/palette.h"

#include "presentation/paylinedrawings.h"
#include "spin/reeldata.h"

#include <algorithm>
#include <cmath>

namespace velora::art {

QColor paylineColour(int line) {
    // Any other number gives an invalid QColor and never reaches paylineDrawing.
    if (line < 1 || line > paylineCount) return {};
    return QColor::fromRgb(rgbOfColourValue(paylineDrawing(line).colour));
}

QColor unplayedMarkerFill() {
    return QColor(112, 112, 124);
}

namespace {
double relativeLuminance(const QColor& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}
} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter; black and
    // white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor markerInk(const QColor& fill) {
    const QColor black(0, 0, 0), white(255, 255, 255);
    return contrastRatio(black, fill) >= contrastRatio(white, fill) ? black : white;
}

} // namespace velora::art
