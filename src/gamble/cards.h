#pragma once
// The Double Up card game's arithmetic: the card drawn from a fraction, which bets a card wins, the amount at
// risk after a won bet, and where the five history boxes stand after each card.

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace velora {

// Cards: 1 hearts, 2 clubs, 3 diamonds, 4 spades. Image list picture `card` is the face, `card + 5` the icon.
constexpr qint16 Hearts = 1, Clubs = 2, Diamonds = 3, Spades = 4;
constexpr qint16 JokerPicture = 5;

inline bool isRed(qint16 card) {
    return card == Hearts || card == Diamonds;
}

// A fraction in [0, 1) to a card, each with probability 1/4.
qint16 cardFromFraction(double r);

struct GambleBet {
    std::array<bool, 5> wins{}; // by card 1..4
    qint16 factor = 1;
    int winSound = 0;
    int lossSound = 0;
};
GambleBet colourBet(bool red);
// Suit 1..4, the same number as its card; nullopt for any other index.
std::optional<GambleBet> suitBet(int suit);

inline bool betWins(const GambleBet& bet, qint16 card) {
    return card >= 1 && card <= 4 && bet.wins[card];
}

// risk * factor, or nullopt when the product leaves the signed 32-bit range.
std::optional<qint32> multipliedRisk(qint32 risk, qint64 factor);

// The label texts of an amount at risk; nullopt where the shown amount (twice, four times) does not fit.
QString atRiskText(qint32 risk);
std::optional<QString> colourWinText(qint32 risk);
std::optional<QString> suitWinText(qint32 risk);

// The history counter after one more card: 1 to 10, then round 6 to 10.
inline qint16 nextHistoryCount(qint16 count) {
    const qint16 next = qint16(count + 1);
    return next > 10 || next < 1 ? qint16(6) : next;
}

struct HistoryStep {
    int box = 0;            // the box (1..5) that takes the new card's icon
    bool rearrange = false; // the boxes move to `left` (twips), else they all stay where they are
    std::array<int, 6> left{};
};
constexpr int HistoryTop = 3960;
// `count` is the counter after nextHistoryCount.
HistoryStep historyStep(qint16 count);

} // namespace velora
