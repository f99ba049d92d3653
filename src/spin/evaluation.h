#pragma once
// The pay stage of a spin's evaluation: scatter pay and line pays over the line sums of a drawn outcome, and
// the whole scoring of one stop combination as a spin does it (draw scoring, then pays).

#include "spin/spinresult.h"

namespace velora {

// Clears spinwin and winline, then adds the scatter pay (stake times the scatter factor) and, for paylines 1
// to numlines, the pay of every symbol whose line sum codes a paying count, in pay-table order, marking
// winline and wincount. Leaves curline at numlines + 1. wincount is not cleared here: the spin clears it
// before the draw.
void evaluatePays(SpinResult& result, qint16 linebet, qint16 numlines, qint16& curline);

// Scores the five given stops (index 1..5) into a fresh record and evaluates it; returns spinwin. The hold
// flags the wilds raise are left in `hold`.
qint32 scoreStops(SpinResult& result, WildHold& hold, const ReelArray& stops, qint16 linebet,
                  qint16 numlines);

} // namespace velora
