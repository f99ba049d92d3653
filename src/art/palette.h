#pragma once
// The payline colours as the markers show them, from the payline drawings.

#include <QColor>

namespace velora::art {

// Colour of payline 1..25. The stored values keep red in the low byte and blue in the high byte.
QColor paylineColour(int line);

} // namespace velora::art
