#include "windows/displaymode.h"

#include <cmath>

namespace velora {

// Whether the display took the request is not examined: the screen-size note tells the player that some
// machines may not support it.
void setresolution(Display& display, float width, float height) {
    display.switchMode(int(std::lrint(width)), int(std::lrint(height)));
}

void restoreresolution(Display& display, qint32 width, qint32 height) {
    display.switchMode(width, height);
}

} // namespace velora
