#pragma once
// What the evaluation books after the pays (stake, game and win into the player's statistics, or a free
// spin's multiplied win into the series), the big-win check that lets a large win stand or orders a redraw,
// and the undoing of a discarded outcome.

#include "spin/freespins.h"
#include "spin/spinresult.h"

namespace velora {

// The four player-record values a spin books into.
struct Ledger {
    qint32& bank;
    qint32& total;
    qint32& wager;
    qint32& games;
};

// Which additions a booking made, so that a discard undoes exactly those: an addition that would overflow is
// not made, and then it must not be taken back either.
struct Booking {
    bool freeSpin = false;
    qint32 win = 0; // the win as booked (after the multiplier in a free spin)
    qint32 stake = 0;
    bool total = false, wager = false, games = false, bank = false;
    bool totalwin = false; // a free spin with fewer than three scatters adds to the series total
};

// The evaluation's per-spin resets, before any pay: a reel speed of 0 becomes 1; outside a series the series
// total and the multiplier start afresh; nothing is at risk.
void evaluationResets(qint16& reelspeed, FreeSpinSeries& series, qint32& riskamount);

// A paid spin: total += spinwin, wager += stake, games + 1, bank -= stake, in that order.
Booking bookPaidSpin(Ledger ledger, qint32 spinwin, qint32 stake);

// A free spin, after the multiplier has been drawn: spinwin *= wildmultiplier (the scatter pay included),
// total += spinwin, and the series total too unless three or more scatters show (the award adds it then).
Booking bookFreeSpin(qint32& spinwin, qint32& total, FreeSpinSeries& series, qint16 scattercount);

// Takes back what `booking` added.
void reverseBooking(const Booking& booking, Ledger ledger, FreeSpinSeries& series);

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
