#pragma once
// The current seat's money, moved only by whole transactions.
//
// Every movement (coin, banknote, a spin's stake and win, a free spin's win, the free-spin award, Take Win,
// the gamble's opening, its won and lost bets and its collect, and the settlement at a close) either applies
// in full, in every field it touches, or not at all. After every transaction the books balance:
//
//   (bank - bank at the start) + amount at stake in an open gamble + unpaid series total + a spin's win not
//   yet
//       credited
//     = money put in - stakes + growth of the total won - stakes lost in the gamble
//
// and each statistic has moved by exactly what the transactions booked into it: amountinvested by the money
// put in, wager by the stakes, total by the wins (the gamble's gains included), games by the paid spins.
// "At the start" is the last time the seat's values were loaded or reset (rebase()).

#include "game/playerrecord.h"

#include <functional>
#include <limits>
#include <optional>

namespace velora {

class Ledger {
  public:
    static constexpr qint32 noLimit = std::numeric_limits<qint32>::max();

    // `seriesTotal` is the free-spin series total, `riskamount` the gamble's amount at risk.
    Ledger(PlayerRecord& record, qint32& seriesTotal, qint32& riskamount);

    // The seat's values were loaded or reset: the books start again from what they hold now.
    void rebase();

    // Money put in (coin, banknote): the credit and the money put in grow together. Refused when either would
    // overflow or the credit would pass `creditLimit`.
    bool putIn(qint32 amount, qint32 creditLimit = noLimit);

    // Whether a paid spin of this stake could be booked at all: the credit covers it and the statistics can
    // count it.
    bool canStake(qint32 stake) const;

    struct SpinBooking {
        bool paid = false;
        qint32 stake = 0;
        qint32 win = 0;
        bool winInSeries = false; // booked straight into the series total
    };
    // A paid spin: the stake leaves the credit, the game, the stake and the win are counted, and the win
    // waits to be credited at the spin's end (creditSpinWin) or, when the spin awards free spins, to join the
    // series total (winToSeries). Nothing when any part could not be made, the later crediting included.
    std::optional<SpinBooking> bookPaidSpin(qint32 stake, qint32 win, bool awardsFreeSpins);
    // A free spin's win, after its multiplier: into the total won and the series total, or, when the spin
    // awards free spins again, waiting for the award. Nothing when the series total would then no longer fit
    // into the credit.
    std::optional<SpinBooking> bookFreeSpin(qint32 win, bool awardsFreeSpins);
    // Takes back a booking whose outcome was discarded.
    void reverse(const SpinBooking& booking);
    // The end of a paid spin: its win reaches the credit.
    void creditSpinWin();
    // The free-spin award: the awarding spin's win joins the series total.
    void winToSeries();
    // Take Win: the series total goes into the credit, refused when the credit cannot take all of it. Returns
    // the amount paid, 0 when refused.
    bool canPaySeries() const;
    qint32 paySeries();

    // Opens the gamble with `amount` at risk, taken out of the credit. Refused when it cannot be taken.
    bool canOpenGamble(qint32 amount) const;
    bool openGamble(qint32 amount);
    // Whether a won bet of this factor could be paid in full when collected.
    bool canRaiseRisk(qint32 factor) const;
    // A won bet: the amount at risk is multiplied.
    bool raiseRisk(qint32 factor);
    // A lost bet: the stake put at risk is gone.
    void loseRisk();
    // Collecting: the amount at risk goes into the credit and its gain into the total won; refused when
    // either cannot take it.
    bool canCollect() const;
    bool collect();
    // A close: an open gamble is collected and an unpaid series total paid, so nothing the player owns is
    // left outside the credit when the record is saved.
    void settleForClose();

    // The seat's values as a close would save them now: an open gamble collected and an unpaid series total
    // paid. A spin's win not yet credited is left out with its spin.
    PlayerRecord settledRecord() const;
    // Runs after every transaction that leaves no spin's win pending, and after rebase().
    std::function<void()> onSettled;

    bool riskOpen() const { return open; }
    // What the opening put at risk: the spin's win or the series total paid by Take Win.
    qint32 riskStake() const { return stakeAtRisk; }
    qint32 pendingWin() const { return pending; }

    // The books identity and the statistics' movements, as stated above.
    bool balanced() const;
    // Transactions after which the books did not balance. Builds with checks on also stop at the first one.
    int imbalances = 0;

  private:
    void audit();
    void settled();

    PlayerRecord& rec;
    qint32& series;
    qint32& risk;
    bool open = false;
    qint32 stakeAtRisk = 0;
    qint32 pending = 0;

    struct Start {
        qint64 bank = 0, invested = 0, wager = 0, total = 0, games = 0, held = 0;
    } start;
    struct Journal {
        qint64 putIn = 0, staked = 0, won = 0, spins = 0, gambleLost = 0;
    } journal;
};

} // namespace velora
