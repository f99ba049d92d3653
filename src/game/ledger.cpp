/*
 * Keeps the seat's bank, series total and gamble in step by checking sums in 64 bits before fields
 * change. A refused transaction leaves everything as it was, so callers must look at the result.
 * Money outside the bank sits in pending, series or stakeAtRisk, and moving it between these
 * places needs no journal entry; coins, stakes, wins and gamble losses do. Transactions end in
 * audit(), which compares the record with start plus journal, then lets settled() call onSettled
 * once pending is zero. A paid spin's win stays pending until creditSpinWin() or winToSeries()
 * moves it.
 */
#include "game/ledger.h"

#include <QtGlobal>

namespace velora {

namespace {
constexpr bool fits(qint64 v) {
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}
} // namespace

Ledger::Ledger(PlayerRecord& record, qint32& seriesTotal, qint32& riskamount)
    : rec(record), series(seriesTotal), risk(riskamount) {
    // onSettled is still empty here, so this only takes the first snapshot.
    rebase();
}

void Ledger::rebase() {
    // An open gamble, the series and a pending win carry over into start.held, so moving them into
    // the bank later does not count as new money.
    start = {rec.bank,  rec.amountinvested, rec.wager,
             rec.total, rec.games,          qint64(open ? stakeAtRisk : 0) + series + pending};
    journal = {};
    if (onSettled) onSettled();
}

void Ledger::settled() {
    if (pending == 0 && onSettled) onSettled();
}

PlayerRecord Ledger::settledRecord() const {
    PlayerRecord r = rec;
    if (open) {
        // The bank gets the whole risk but the total only the gain: with 10 staked and 40 at risk,
        // bank rises by 40 and total by 30. Both fit or neither changes.
        const qint64 bank = qint64(r.bank) + risk;
        const qint64 total = qint64(r.total) + risk - stakeAtRisk;
        if (fits(bank) && fits(total)) {
            r.bank = qint32(bank);
            r.total = qint32(total);
        }
    }
    if (fits(qint64(r.bank) + series)) r.bank += series;
    return r;
}

bool Ledger::putIn(qint32 amount, qint32 creditLimit) {
    const qint64 bank = qint64(rec.bank) + amount;
    const qint64 invested = qint64(rec.amountinvested) + amount;
    if (amount < 0 || !fits(bank) || !fits(invested) || bank > creditLimit) return false;
    rec.bank = qint32(bank);
    rec.amountinvested = qint32(invested);
    journal.putIn += amount;
    audit();
    return true;
}

bool Ledger::canStake(qint32 stake) const {
    return stake >= 0 && stake <= rec.bank && fits(qint64(rec.wager) + stake) && fits(qint64(rec.games) + 1);
}

std::optional<Ledger::SpinBooking> Ledger::bookPaidSpin(qint32 stake, qint32 win, bool awardsFreeSpins) {
    if (!canStake(stake) || win < 0) return std::nullopt;
    const qint64 bank = qint64(rec.bank) - stake;
    const qint64 total = qint64(rec.total) + win;
    // Where the win goes later must have room for it now: nothing else moves money inside a spin.
    const bool later = awardsFreeSpins ? fits(qint64(series) + win) && fits(bank + series + win)
                                       : fits(bank + pending + win);
    if (!fits(total) || !fits(qint64(pending) + win) || !later) return std::nullopt;
    // With bank 100, stake 5 and win 20, bank becomes 95 and pending 20, so money held grows by
    // 15, matching won 20 minus staked 5.
    rec.total = qint32(total);
    rec.wager += stake;
    rec.games += 1;
    rec.bank = qint32(bank);
    pending += win;
    journal.staked += stake;
    journal.won += win;
    journal.spins += 1;
    audit();
    return SpinBooking{true, stake, win, false};
}

std::optional<Ledger::SpinBooking> Ledger::bookFreeSpin(qint32 win, bool awardsFreeSpins) {
    if (win < 0) return std::nullopt;
    const qint64 total = qint64(rec.total) + win;
    // The series total must always fit into the credit, so that Take Win can pay it in full.
    const qint64 held = qint64(series) + pending + win;
    if (!fits(total) || !fits(held) || !fits(qint64(rec.bank) + held)) return std::nullopt;
    rec.total = qint32(total);
    if (awardsFreeSpins)
        pending += win;
    else
        series += win;
    journal.won += win;
    audit();
    return SpinBooking{false, 0, win, !awardsFreeSpins};
}

// Must run before creditSpinWin(), winToSeries() or paySeries() moves the win on, because it is
// subtracted from where the booking put it.
void Ledger::reverse(const SpinBooking& b) {
    rec.total -= b.win;
    journal.won -= b.win;
    if (b.winInSeries)
        series -= b.win;
    else
        pending -= b.win;
    if (b.paid) {
        rec.wager -= b.stake;
        rec.games -= 1;
        rec.bank += b.stake;
        journal.staked -= b.stake;
        journal.spins -= 1;
    }
    audit();
}

void Ledger::creditSpinWin() {
    // On refusal the win stays pending, which also holds back onSettled.
    if (!fits(qint64(rec.bank) + pending)) return;
    rec.bank += pending;
    pending = 0;
    audit();
}

void Ledger::winToSeries() {
    if (!fits(qint64(series) + pending)) return;
    series += pending;
    pending = 0;
    audit();
}

bool Ledger::canPaySeries() const {
    return fits(qint64(rec.bank) + series);
}

qint32 Ledger::paySeries() {
    const qint32 amount = series;
    if (!canPaySeries()) return 0;
    rec.bank += amount;
    series = 0;
    audit();
    return amount;
}

bool Ledger::canOpenGamble(qint32 amount) const {
    return !open && amount >= 0 && fits(qint64(rec.bank) - amount);
}

bool Ledger::openGamble(qint32 amount) {
    if (!canOpenGamble(amount)) return false;
    rec.bank -= amount;
    risk = amount;
    // Stays fixed while raiseRisk() multiplies risk; the difference is the gain that collect()
    // books.
    stakeAtRisk = amount;
    open = true;
    audit();
    return true;
}

bool Ledger::canRaiseRisk(qint32 factor) const {
    if (!open || factor < 1) return false;
    const qint64 raised = qint64(risk) * factor;
    return fits(raised) && fits(qint64(rec.bank) + raised) && fits(qint64(rec.total) + raised - stakeAtRisk);
}

bool Ledger::raiseRisk(qint32 factor) {
    if (!canRaiseRisk(factor)) return false;
    risk *= factor;
    audit();
    return true;
}

void Ledger::loseRisk() {
    if (!open) return;
    open = false;
    // Only the opening stake left the bank, so only that is journalled, however far risk had been
    // raised.
    journal.gambleLost += stakeAtRisk;
    audit();
}

bool Ledger::canCollect() const {
    return open && fits(qint64(rec.bank) + risk) && fits(qint64(rec.total) + risk - stakeAtRisk);
}

bool Ledger::collect() {
    if (!canCollect()) return false;
    const qint32 gain = risk - stakeAtRisk;
    rec.bank += risk;
    rec.total += gain;
    open = false;
    journal.won += gain;
    audit();
    return true;
}

void Ledger::settleForClose() {
    collect();
    // The gamble is collected first, the same order settledRecord() uses, so both give the series
    // the same remaining room.
    if (series != 0) paySeries();
}

bool Ledger::balanced() const {
    // Counts stakeAtRisk rather than risk, since gains in an open gamble are not yet in the
    // journal.
    const qint64 held = qint64(open ? stakeAtRisk : 0) + series + pending;
    return rec.bank + held - (start.bank + start.held) ==
               journal.putIn - journal.staked + journal.won - journal.gambleLost &&
           rec.amountinvested - start.invested == journal.putIn &&
           rec.wager - start.wager == journal.staked && rec.total - start.total == journal.won &&
           rec.games - start.games == journal.spins;
}

void Ledger::audit() {
    if (!balanced()) {
        ++imbalances;
#if !defined(QT_NO_DEBUG) || defined(VELORA_CHECKED)
        qFatal("velora: the books do not balance after a transaction");
#endif
    }
    settled();
}

} // namespace velora
