// Handlers whose subsystems are not built yet. Each moves to its own folder when that subsystem lands.
#include "game/vel.h"

namespace velora {

void Vel::takewin_Click() {}
void Vel::tmrlineflash_Timer() {}
void Vel::Timerscatters_Timer() {}
void Vel::Timer4_Timer() {}
void Vel::timerwild_Timer() {}
void Vel::Timerwincounter_Timer() {}
void Vel::Timerrespin_Timer() {}
void Vel::doublebutton_Click() {}
void Vel::cancelbet_Click() {}
void Vel::betred_Click() {}
void Vel::betblack_Click() {}
void Vel::suitbet_Click(int) {}
void Vel::Btnreturn2game_Click() {}
void Vel::lin_MouseMove(int) {}
void Vel::Mnupaylines_Click() {}
void Vel::freespinbusiness() {}
void Vel::openSideWindow(SideWindow) {}

} // namespace velora
