/*
 * These functions keep no state: the gamble handlers pass in the amount at risk and the history
 * counter, and get back bets, label texts and box places as plain values to apply themselves.
 */
#include "gamble/cards.h"

#include <limits>

namespace velora {

namespace {
constexpr std::array<int, 5> placeLefts = {360, 960, 1560, 2160, 2760};

std::optional<QString> labelled(const char* caption, qint32 risk, qint64 factor) {
    const auto amount = multipliedRisk(risk, factor);
    if (!amount) return std::nullopt;
    return QString(caption) + QString::number(*amount);
}
} // namespace

qint16 cardFromFraction(double r) {
    // A fraction of 0.25 gives int(1.0) + 1 = 2, clubs; the clamp below turns the 5 of a fraction
    // of exactly 1 into 4.
    const int card = int(r * 4) + 1;
    return qint16(card < 1 ? 1 : card > 4 ? 4 : card);
}

GambleBet colourBet(bool red) {
    GambleBet bet;
    bet.factor = 2;
    for (qint16 card = 1; card <= 4; ++card)
        bet.wins[card] = isRed(card) == red;
    bet.winSound = red ? 108 : 103;
    bet.lossSound = 125;
    return bet;
}

std::optional<GambleBet> suitBet(int suit) {
    // Slot 0 is padding, so the suit number indexes directly.
    static constexpr std::array<int, 5> winSounds = {0, 112, 111, 111, 107};
    if (suit < 1 || suit > 4) return std::nullopt;
    GambleBet bet;
    bet.factor = 4;
    bet.wins[suit] = true;
    bet.winSound = winSounds[suit];
    bet.lossSound = 114;
    return bet;
}

std::optional<qint32> multipliedRisk(qint32 risk, qint64 factor) {
    // In 64 bits 1,500,000,000 * 2 stays exact, so the range test sees 3,000,000,000 and gives
    // nullopt.
    const qint64 product = qint64(risk) * factor;
    if (product < std::numeric_limits<qint32>::min() || product > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(product);
}

QString atRiskText(qint32 risk) {
    return "At Risk  " + QString::number(risk);
}
std::optional<QString> colourWinText(qint32 risk) {
    return labelled("Black/Red Win = ", risk, 2);
}
std::optional<QString> suitWinText(qint32 risk) {
    return labelled("Suit Win = ", risk, 4);
}

HistoryStep historyStep(qint16 count) {
    HistoryStep step;
    if (count >= 1 && count <= 5) {
        step.box = count;
        return step;
    }
    // From the sixth card on the box of the oldest card moves to the right end and takes the new one.
    const int j = count - 5;
    step.box = j;
    step.rearrange = true;
    for (int place = 0; place < 5; ++place) {
        // Count 6 has j = 1: boxes 2, 3, 4 and 5 take the first four places and box 1, with the
        // oldest card, the last.
        const int box = (j + place) % 5 + 1;
        step.left[box] = placeLefts[place];
    }
    return step;
}

} // namespace velora
