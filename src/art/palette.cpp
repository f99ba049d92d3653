#include "art/palette.h"

#include "presentation/paylinedrawings.h"
#include "spin/reeldata.h"

namespace velora::art {

QColor paylineColour(int line) {
    if (line < 1 || line > paylineCount) return {};
    return QColor::fromRgb(rgbOfColourValue(paylineDrawing(line).colour));
}

} // namespace velora::art
