#include "game/vel.h"

namespace velora {

void Vel::newSpinReset() {
    buttons.doublebutton->setEnabled(false);
    meters.pannomoney->hide();
    timers.tmrlineflash.stop();
    timers.Timerscatters.stop();
    timers.Timer4.stop();
    timers.timerwild.stop();
    resetForDraw(spin);
    timers.Timerrespin.stop();
    for (mod.blinkphase = 1; mod.blinkphase <= 26; ++mod.blinkphase)
        markers.lin[mod.blinkphase]->show();
    mod.blinkphase = 27;
    for (int i = 1; i <= 6; ++i)
        markers.Lineflash[i].Visible = false;
    refreshLines();
    svc.pacer.yield();
    for (int i = 1; i <= 15; ++i) {
        reels.flasher[i]->hide();
        reels.flasher[i]->setPicture(lists.ImageList1.picture(12));
    }
    svc.pacer.yield();
    svc.pacer.yield();
}

// The draw chain: the new-spin reset, the five reel draws and the evaluation. When the evaluation discards a
// big win the chain runs again from the reset, as a loop, and the discarding evaluation does nothing more.
void Vel::pickreel1() {
    do {
        newSpinReset();
        for (int reel = 1; reel <= reelCount; ++reel)
            drawReel(spin, hold, reel, svc.random);
    } while (!spinbusiness() && !unloaded);
}

} // namespace velora
