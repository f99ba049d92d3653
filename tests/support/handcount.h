#pragma once
// The score of a view counted as a player counts it, from the pay table alone: nothing of the game's own
// scoring is used, so a test can check the game's wins against it.

#include "spin/reeldata.h"
#include "spin/spinresult.h"

#include <array>

namespace velora::test {

// Pays for 2..5 of a kind by symbol (J, Q, K, shield, flag, top-hat, sunset, money, portrait, statue).
constexpr int handPays[lineSymbolCount][4] = {
    {0, 5, 20, 100},  {0, 10, 20, 100}, {0, 15, 50, 175},    {2, 10, 20, 100}, {0, 100, 250, 800},
    {0, 20, 40, 125}, {0, 50, 75, 150}, {0, 300, 600, 1500}, {0, 20, 50, 150}, {0, 100, 250, 800}};
constexpr int handScatterPays[6] = {0, 0, 1, 5, 10, 20};

struct Counted {
    qint32 win = 0;
    int scatters = 0;
    std::array<int, paylineCount + 1> run{}; // matching symbols on a paying line, else 0
};

// Follows each played line from the left while the symbol repeats or the wild stands in for it, and counts
// the scatters anywhere in view.
inline Counted countByHand(const ReelArray& stops, int linebet, int numlines) {
    Symbol view[reelCount + 1][3];
    Counted c;
    for (int r = 1; r <= reelCount; ++r)
        for (int row = 0; row < 3; ++row) {
            view[r][row] = stripSymbol(r, stops[r] + row);
            c.scatters += view[r][row] == Symbol::Mountain;
        }
    for (int n = 1; n <= numlines; ++n) {
        const Symbol first = view[1][int(paylineRow(n, 1))];
        if (first == Symbol::Mountain || first == Symbol::Eagle) continue;
        int run = 1;
        while (run < reelCount) {
            const Symbol next = view[run + 1][int(paylineRow(n, run + 1))];
            if (next != first && next != Symbol::Eagle) break;
            ++run;
        }
        if (run >= 2 && handPays[int(first)][run - 2] > 0) {
            c.win += linebet * handPays[int(first)][run - 2];
            c.run[n] = run;
        }
    }
    c.win += linebet * numlines * handScatterPays[c.scatters];
    return c;
}

} // namespace velora::test
