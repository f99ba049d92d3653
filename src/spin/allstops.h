#pragma once
// Every one of the 22^5 stop combinations scored and paid at once, fast enough to run them all in a few
// milliseconds. It gives, for every combination, the spinwin and scattercount that the draw scoring and the
// pay stage give (scoreStops); only the order of the work differs.
//
// Why that holds: line sums are sums of independent per-reel contributions, so each reel's contribution at
// each stop is taken once from scoreReel. On each payline every line symbol's pay depends only on its final
// line sum, and that sum is the partial sum of the reels decided so far plus the weights of the later reels
// that show the symbol or the wild. Whenever every possible completion of a partial sum pays the same (a
// payline whose run has broken), that pay is fixed at once and the payline is no longer looked at, so the
// nested loops over the reels only carry the few paylines still open. The pays come from the same
// lineSumCount and payFactor the evaluation uses.

#include "spin/spinresult.h"

#include <limits>

namespace velora {

struct StopCombinationTotals {
    qint64 outcomes = 0;
    qint64 totalWin = 0;
    qint64 staked = 0;
    qint64 scattersThreeOrMore = 0;
    qint64 aboveTwiceStake = 0;
};

class AllStops {
  public:
    // numlines 1..25. With at most 25 lines no sum of pays can leave 32 bits for any 16-bit line bet
    // (25 * 1500 * 32768 + 20 * 25 * 32768 < 2^31), so the evaluation's overflow rule never applies.
    AllStops(qint16 linebet, qint16 numlines);

    qint32 stake() const { return stakeCredits; }

    // visit(const ReelArray& stops, qint32 spinwin, qint16 scattercount) for every combination, reel 5
    // varying fastest.
    template <typename Visit> void forEach(Visit&& visit) const;

    StopCombinationTotals totals() const;

  private:
    struct OpenLine {
        quint8 line;
        quint8 symbol;
        quint8 sum;
    };
    struct Level {
        qint32 fixedWin;
        qint16 scatters;
        int openCount;
        OpenLine open[paylineCount * lineSymbolCount];
    };

    // Carries the open paylines of `from` through reel `reel` at `stop` into `to`.
    void advance(const Level& from, int reel, int stop, Level& to) const;
    void start(int stop, Level& to) const;

    qint16 numlines;
    qint32 stakeCredits;
    // Bit x set when the reel at that stop gives its weight to line symbol x on the payline.
    std::array<std::array<std::array<quint16, paylineCount + 1>, stopCount + 1>, reelCount + 1> lineMask{};
    std::array<std::array<qint16, stopCount + 1>, reelCount + 1> scatters{};
    // Pay in credits that a payline's symbol gets once reels 1..k are decided with partial sum p, or
    // stillOpen while the later reels can still change it.
    static constexpr qint32 stillOpen = std::numeric_limits<qint32>::min();
    std::array<std::array<std::array<qint32, 52>, reelCount + 1>, lineSymbolCount> settled{};
    std::array<qint32, reelCount + 1> scatterPay{};
};

inline void AllStops::start(int stop, Level& to) const {
    to.fixedWin = 0;
    to.scatters = scatters[1][stop];
    to.openCount = 0;
    const qint16 w = reelWeight[1];
    for (int n = 1; n <= numlines; ++n) {
        const quint16 mask = lineMask[1][stop][n];
        for (int x = 0; x < lineSymbolCount; ++x) {
            const int sum = (mask >> x) & 1 ? w : 0;
            const qint32 pay = settled[x][1][sum];
            if (pay == stillOpen)
                to.open[to.openCount++] = OpenLine{quint8(n), quint8(x), quint8(sum)};
            else
                to.fixedWin += pay;
        }
    }
}

inline void AllStops::advance(const Level& from, int reel, int stop, Level& to) const {
    to.fixedWin = from.fixedWin;
    to.scatters = qint16(from.scatters + scatters[reel][stop]);
    to.openCount = 0;
    const qint16 w = reelWeight[reel];
    const auto& masks = lineMask[reel][stop];
    for (int i = 0; i < from.openCount; ++i) {
        OpenLine o = from.open[i];
        if ((masks[o.line] >> o.symbol) & 1) o.sum = quint8(o.sum + w);
        const qint32 pay = settled[o.symbol][reel][o.sum];
        if (pay == stillOpen)
            to.open[to.openCount++] = o;
        else
            to.fixedWin += pay;
    }
}

template <typename Visit> void AllStops::forEach(Visit&& visit) const {
    Level levels[reelCount + 1];
    ReelArray stops{};
    for (int s1 = 1; s1 <= stopCount; ++s1) {
        stops[1] = qint16(s1);
        start(s1, levels[1]);
        for (int s2 = 1; s2 <= stopCount; ++s2) {
            stops[2] = qint16(s2);
            advance(levels[1], 2, s2, levels[2]);
            for (int s3 = 1; s3 <= stopCount; ++s3) {
                stops[3] = qint16(s3);
                advance(levels[2], 3, s3, levels[3]);
                for (int s4 = 1; s4 <= stopCount; ++s4) {
                    stops[4] = qint16(s4);
                    advance(levels[3], 4, s4, levels[4]);
                    const Level& l4 = levels[4];
                    for (int s5 = 1; s5 <= stopCount; ++s5) {
                        stops[5] = qint16(s5);
                        const qint16 sc = qint16(l4.scatters + scatters[5][s5]);
                        qint32 win = scatterPay[sc] + l4.fixedWin;
                        if (l4.openCount) {
                            const auto& masks = lineMask[5][s5];
                            for (int i = 0; i < l4.openCount; ++i) {
                                const OpenLine& o = l4.open[i];
                                const int sum =
                                    o.sum + (((masks[o.line] >> o.symbol) & 1) ? reelWeight[5] : 0);
                                win += settled[o.symbol][5][sum];
                            }
                        }
                        visit(stops, win, sc);
                    }
                }
            }
        }
    }
}

} // namespace velora
