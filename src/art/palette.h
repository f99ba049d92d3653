#pragma once
// The payline colours as the markers show them, from the payline drawings, and the colour each marker's
// number is drawn in.

#include <QColor>

namespace velora::art {

// Colour of payline 1..25. The stored values keep red in the low byte and blue in the high byte.
QColor paylineColour(int line);

// The fill of a marker whose line is not played.
QColor unplayedMarkerFill();

// Contrast ratio of two opaque colours by the WCAG 2 formula: 1 (the same) to 21 (black and white).
double contrastRatio(const QColor& a, const QColor& b);

// The number's colour on a marker of the given fill: black or white, whichever stands out more.
QColor markerInk(const QColor& fill);

} // namespace velora::art
