/*
 * Flashes the winning paylines in turn, two ticks each: lit on the first, dark on the second.
 * flashstep and curline carry the position from tick to tick, while blinkphase decides whether the
 * line and its cells are shown. The timer stops itself once no played line has a win.
 */
#include "game/vel.h"
#include "presentation/paylinedrawings.h"
#include "presentation/presentationlogic.h"

namespace velora {

void Vel::tmrlineflash_Timer() {
    if (!may(Input::DisplayTick)) return;
    tick(flashticks);
    int winning = 0;
    for (int n = 1; n <= numlines && n <= paylineCount; ++n)
        if (spin.winline[n] >= 1) ++winning;
    // The search below ends only at a winning line, so without this test it would loop forever.
    if (winning == 0) {
        timers.tmrlineflash.stop();
        return;
    }
    // A line starts at step 1 and goes to 5; the next tick makes 9, which moves on to the next
    // winning line at step 1.
    flashstep = qint16(flashstep + 4);
    mod.blinkphase = qint16(mod.blinkphase + 1);
    for (;;) {
        if (curline > numlines || curline < 1) {
            curline = 1;
            flashstep = 1;
        }
        if (spin.winline[curline] == 0) {
            ++curline;
            flashstep = 1;
            continue;
        }
        if (flashstep > 5) {
            ++curline;
            flashstep = 1;
            continue;
        }
        break;
    }
    if (mod.blinkphase > 1) mod.blinkphase = 0;
    // Step 5 is the dark half, which keeps the phase matched to the step.
    if (flashstep == 5) mod.blinkphase = 0;

    const PaylineDrawing& d = paylineDrawing(curline);
    const bool on = mod.blinkphase != 0;
    for (int i = 1; i <= d.count; ++i) {
        LineShape& s = markers.Lineflash[i];
        const Segment& g = d.segments[i - 1];
        s.X1 = g.X1;
        s.X2 = g.X2;
        s.Y1 = g.Y1;
        s.Y2 = g.Y2;
    }
    for (int i = 1; i <= d.count; ++i) {
        markers.Lineflash[i].BorderColor = QColor::fromRgb(rgbOfColourValue(d.colour));
        markers.Lineflash[i].Visible = on;
    }
    refreshLines();
    markers.lin[curline]->setVisible(!on);
    if (curline == 1) markers.lin[26]->setVisible(!on);

    const int covered =
        spin.wincount[curline] >= 2 && spin.wincount[curline] <= 5 ? spin.wincount[curline] : 0;
    for (int r = 1; r <= covered; ++r) {
        const int c = paylineCell(curline, r);
        // Wild cells on the middle reels stay visible through the dark half.
        if (r >= 2 && r <= 4 && c == spin.wildcell[r])
            reels.flasher[c]->show();
        else
            reels.flasher[c]->setVisible(on);
    }
    // Stopped meanwhile (a spin, the gamble, the viewer): the tick ends here.
    if (!tickGoesOnAfterYield(timers.tmrlineflash, Input::DisplayTick)) return;
    svc.pacer.sleepMs(150);
}

} // namespace velora
