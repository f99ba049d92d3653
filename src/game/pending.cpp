// Handlers whose subsystems are not built yet. Each moves to its own folder when that subsystem lands.
#include "game/vel.h"

namespace velora {


} // namespace velora
