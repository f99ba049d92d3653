#pragma once
// The outcome record of one spin and the reel draw that fills it: per-reel stop draw, the wild hold, and the
// scoring of a reel's three visible symbols into the per-symbol line sums.

#include "spin/reeldata.h"

#include <QtGlobal>

#include <array>

namespace velora {

class RandomSource;

// Arrays by payline hold indexes 0..25, arrays by reel 0..5; index 0 is never used.
using LineArray = std::array<qint16, paylineCount + 1>;
using ReelArray = std::array<qint16, reelCount + 1>;

struct SpinResult {
    ReelArray reelstop{}; // reel1stop..reel5stop: 1..22, kept from spin to spin (0 before the first)
    std::array<qint32, reelCount + 1> reeltop{}; // reel1top..reel5top: resting Top of the strip, twips

    // Line sums: weights of the reels showing the symbol (or the wild) on each payline, 0..51.
    LineArray jackline{}, kingline{}, queenline{}, shieldline{}, flagline{}, tophatline{}, sunsetline{},
        moneyline{}, portraitline{}, statueline{};
    LineArray wildline{}; // weight of the last of reels 2..4 whose wild lies on the payline, else 0

    qint16 scattercount = 0; // scatters in view, 0..5
    ReelArray scattercell{}; // highlight cell of the reel's scatter, 0 for none
    ReelArray wildcell{};    // highlight cell of the reel's wild, 0 for none

    LineArray winline{};  // n when payline n won
    LineArray wincount{}; // matching symbols from reel 1 on a winning payline, else 0
    qint32 spinwin = 0;

    LineArray& lineSum(Symbol s) { return this->*lineSumOf[int(s)]; }
    const LineArray& lineSum(Symbol s) const { return this->*lineSumOf[int(s)]; }

  private:
    // Indexed by Symbol (J .. Statue).
    static constexpr LineArray SpinResult::*lineSumOf[lineSymbolCount] = {
        &SpinResult::jackline,     &SpinResult::queenline,  &SpinResult::kingline,   &SpinResult::shieldline,
        &SpinResult::flagline,     &SpinResult::tophatline, &SpinResult::sunsetline, &SpinResult::moneyline,
        &SpinResult::portraitline, &SpinResult::statueline};
};

// The wild hold of reels 2..4 (entries 0, 1 and 5 stay 0).
struct WildHold {
    ReelArray holdreel{}; // 1: the next draw keeps this reel's stop
    ReelArray reelheld{}; // 1: the current spin keeps this reel's stop

    bool anyHeld() const { return reelheld[2] > 0 || reelheld[3] > 0 || reelheld[4] > 0; }
    static bool canHold(int reel) { return reel >= 2 && reel <= 4; }
};

// What the bet button clears before the draw chain runs.
void clearForSpin(SpinResult& result);
// What every draw clears first (also the redraw after a discarded outcome): the scatter and wild records and
// every payline's line sums and wild marks. Stops, tops, wins and the hold flags are left alone.
void resetForDraw(SpinResult& result);

// Stop 1..22 from a fraction in [0, 1): Int(f * 22) + 1.
qint16 stopFromFraction(double f);

// Fixes the stop of `reel` (1..5) and scores it. A held reel keeps its stop and marks itself held, with no
// reseed and no draw; any other reel reseeds and draws one fraction.
void drawReel(SpinResult& result, WildHold& hold, int reel, RandomSource& random);

// Sets the reel's stop and resting top and adds its three visible symbols into the record: a line symbol's
// weight into its line sum, a wild's into all ten (marking wildline, wildcell and the hold), a scatter into
// scattercount and scattercell. A reel or stop out of range changes nothing.
void scoreReel(SpinResult& result, WildHold& hold, int reel, qint16 stop);

} // namespace velora
