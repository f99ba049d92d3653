#pragma once
// The evaluation's resets and the arithmetic around its booking (the free-spin multiplier, the big-win check
// that lets a large win stand or orders a redraw, the clearing of a discarded outcome). The money itself is
// booked by the seat's ledger.

#include "spin/freespins.h"
#include "spin/spinresult.h"

namespace velora {

// The evaluation's per-spin resets, before any pay: a reel speed of 0 becomes 1; outside a series the
// multiplier starts afresh; nothing is at risk. The series total is money: only the ledger moves it, and a
// paid spin starts only once Take Win has paid it.
void evaluationResets(qint16& reelspeed, FreeSpinSeries& series, qint32& riskamount);

// A free spin's whole win, the scatter pay included, times the multiplier drawn for it; a product that does
// not fit leaves the win as it was.
void multiplyFreeSpinWin(qint32& spinwin, qint16 wildmultiplier);

// The big-win draw: Int(machinepay * f) + 1 for a fraction f in [0, 1).
qint16 bigWinDraw(qint16 machinepay, double f);

// Whether the drawn outcome stands: the draw gave 1, or a reel is held in this spin, or the win is at most
// twice the stake. Otherwise it is discarded and drawn again.
bool outcomeStands(qint16 draw, const WildHold& hold, qint32 spinwin, qint32 stake);

// Both at once, for the fraction drawn after the reseed.
inline bool bigWinCheck(qint32 spinwin, qint32 stake, qint16 machinepay, const WildHold& hold, double f) {
    return outcomeStands(bigWinDraw(machinepay, f), hold, spinwin, stake);
}

// A discarded outcome, after its booking is reversed: no win, no scatters, no multiplier, no pending hold,
// no winning counts, so the redraw starts clean.
void discardOutcome(SpinResult& result, WildHold& hold, FreeSpinSeries& series);

} // namespace velora
