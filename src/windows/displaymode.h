#pragma once
// Switching the primary display's mode. Neither call stores the change in the system's display settings, so
// the stored mode stays the one the display had before the game changed it.

#include "platform/services.h"

namespace velora {

// Requests width x height pixels.
void setresolution(Display& display, float width, float height);
// Requests the given size; 0 x 0, what every caller passes, returns the display to its stored mode.
void restoreresolution(Display& display, qint32 width = 0, qint32 height = 0);

} // namespace velora
