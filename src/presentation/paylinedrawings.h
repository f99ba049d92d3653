#pragma once
// How each payline is drawn over the reel area: up to six straight segments in twips of the game window's
// client area, and one colour.

#include <QtGlobal>

#include <array>

namespace velora {

struct Segment {
    qint32 X1, Y1, X2, Y2;
};

struct PaylineDrawing {
    int count; // segments used, 1..6; segment i goes to line shape i
    std::array<Segment, 6> segments;
    quint32 colour; // colour value: red in the low byte, blue in the high byte
};

// Drawing of payline 1..25.
const PaylineDrawing& paylineDrawing(int payline);

// Red, green and blue of a colour value whose low byte is red.
constexpr quint32 rgbOfColourValue(quint32 v) {
    return ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff);
}

} // namespace velora
