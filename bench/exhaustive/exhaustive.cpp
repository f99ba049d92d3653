// Scores and pays every one of the 22^5 stop combinations at a bet of 1 per line and prints what they win
// and stake in total, and how long that took.
//
//   exhaustive [paylines played, 1..25; default 25] [--plain]
//
// --plain runs every combination through the per-spin path (score five reels, then the pay stage) instead
// of the shared-prefix evaluation, for comparison.

#include "spin/allstops.h"
#include "spin/evaluation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace velora;

int main(int argc, char** argv) {
    int lines = 25;
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0) {
            plain = true;
            continue;
        }
        char* end = nullptr;
        const long v = std::strtol(argv[i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || v < 1 || v > paylineCount) {
            std::fprintf(stderr, "usage: %s [paylines 1..25] [--plain]\n", argv[0]);
            return 2;
        }
        lines = int(v);
    }
    const qint16 linebet = 1;
    const qint16 numlines = qint16(lines);

    const auto t0 = std::chrono::steady_clock::now();
    qint64 outcomes = 0, totalWin = 0, staked = 0;
    if (plain) {
        SpinResult result;
        WildHold hold;
        ReelArray stops{};
        for (int a = 1; a <= stopCount; ++a)
            for (int b = 1; b <= stopCount; ++b)
                for (int c = 1; c <= stopCount; ++c)
                    for (int d = 1; d <= stopCount; ++d)
                        for (int e = 1; e <= stopCount; ++e) {
                            stops = {0, qint16(a), qint16(b), qint16(c), qint16(d), qint16(e)};
                            totalWin += scoreStops(result, hold, stops, linebet, numlines);
                            ++outcomes;
                        }
        staked = outcomes * linebet * numlines;
    } else {
        const StopCombinationTotals t = AllStops(linebet, numlines).totals();
        outcomes = t.outcomes;
        totalWin = t.totalWin;
        staked = t.staked;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    std::printf("outcomes %lld\n", (long long)outcomes);
    std::printf("total_win %lld\n", (long long)totalWin);
    std::printf("staked %lld\n", (long long)staked);
    std::printf("seconds %.6f\n", seconds);
    return 0;
}
