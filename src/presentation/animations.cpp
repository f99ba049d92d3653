// The symbol animations in the highlight cells: scatters, plain wilds, and wilds with the multiplier badge.
#include "game/vel.h"
#include "presentation/presentationlogic.h"

namespace velora {

namespace {
// Cells are numbered three to a reel, so reel 2 has cells 4 to 6. A cell of 0 belongs to no reel.
bool isCellOfReel(int cell, int reel) {
    return cell >= (reel - 1) * 3 + 1 && cell <= reel * 3;
}
} // namespace

void Vel::Timerscatters_Timer() {
    if (!may(Input::DisplayTick)) return;
    // The line flash timer advances flashticks itself while it runs, so this keeps one tick from
    // being counted twice.
    if (!timers.tmrlineflash.isActive()) tick(flashticks);
    ++scatterframe;
    if (scatterframe >= 11) scatterframe = 1;
    for (int r = 1; r <= reelCount; ++r) {
        const int c = spin.scattercell[r];
        if (isCellOfReel(c, r)) {
            reels.flasher[c]->setPicture(lists.ImageList1.picture(scatterframe));
            reels.flasher[c]->show();
        }
    }
}

void Vel::Timer4_Timer() {
    if (!may(Input::DisplayTick)) return;
    if (!timers.tmrlineflash.isActive()) tick(flashticks);
    ++wildframe;
    if (wildframe > 8) wildframe = 1;
    for (int r = 2; r <= 4; ++r) {
        const int c = spin.wildcell[r];
        // Only the picture changes here; unlike the scatter tick, this does not show the cell.
        if (isCellOfReel(c, r)) reels.flasher[c]->setPicture(lists.ImageList2.picture(wildframe));
    }
}

void Vel::timerwild_Timer() {
    if (!may(Input::DisplayTick)) return;
    if (!timers.tmrlineflash.isActive()) tick(flashticks);
    if (series.wildmultiplier == 1) return;
    // A result of 0 keeps the previous badgelast.
    if (const qint16 last = badgeLastFor(series.wildmultiplier)) badgelast = last;
    if (badgeframe < 32767) ++badgeframe;
    // Once past its end the badge repeats its last four frames: with badgelast 12 it goes 12, 9,
    // 10, 11, 12.
    if (badgeframe > badgelast) badgeframe = qint16(badgelast - 3);
    ++fswildframe;
    if (fswildframe >= 8) fswildframe = 1;
    for (int r = 2; r <= 4; ++r) {
        const int c = spin.wildcell[r];
        if (!isCellOfReel(c, r)) continue;
        // The plain wild is set first, so it stays in place when there is no overlay for this pair
        // of frames.
        reels.flasher[c]->setPicture(lists.ImageList2.picture(fswildframe));
        const QPixmap badged = lists.ImageList2.overlay(fswildframe, badgeframe);
        if (!badged.isNull()) reels.flasher[c]->setPicture(badged);
    }
}

} // namespace velora
