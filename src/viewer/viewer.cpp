// The payline viewer: the reels are taken out of view and the payline of the marker under the mouse is drawn
// over the empty reel panels of the cabinet.
#include "game/vel.h"
#include "presentation/paylinedrawings.h"

namespace velora {

void Vel::Mnupaylines_Click() {
    // Entering inside a spin would let the spin end with its reels hidden and the markers dead; with the
    // gamble open, leaving would hand back the buttons and the space bar the gamble is holding.
    if (!may(Input::ViewerEnter)) return;
    viewerEntering = true;
    // Only a close can come through the yields of the entering; then it ends there.
    auto closedMeanwhile = [this] {
        if (!closing && !unloaded) return false;
        viewerEntering = false;
        return true;
    };
    timers.tmrlineflash.stop();
    timers.tmrautospin.stop();
    for (int k = 1; k <= 6; ++k)
        markers.Lineflash[k].Visible = false;
    refreshLines();
    svc.pacer.yield();
    if (closedMeanwhile()) return;
    for (int r = 1; r <= 5; ++r)
        reels.reel[r]->hide();
    for (int r = 1; r <= 5; ++r)
        reels.Picture[r]->hide();
    for (int i = 1; i <= 26; ++i) {
        markers.lin[i]->setEnabled(true);
        markers.lin[i]->show();
    }
    markers.lin[26]->setEnabled(true);
    svc.pacer.yield();
    if (closedMeanwhile()) return;
    for (int c = 1; c <= 15; ++c)
        reels.flasher[c]->hide();
    KeyPreview = false;
    for (int i = 1; i <= 6; ++i)
        buttons.play[i]->hide();
    for (int i = 1; i <= 5; ++i)
        buttons.payline[i]->hide();
    buttons.COINSIN->hide();
    buttons.doublebutton->hide();
    buttons.notes->hide();
    buttons.autoplayon->hide();
    buttons.autoplayoff->hide();
    menus.mnuplayer->setVisible(false);
    menus.mnuabout->setVisible(false);
    menus.mnuptble->setVisible(false);
    menus.Mnupaylines->setVisible(false);
    buttons.Btnreturn2game->show();
    viewerEntering = false;
    viewerOpen = true;
    svc.pacer.yield();
}

void Vel::Btnreturn2game_Click() {
    if (!may(Input::ViewerLeave)) return;
    viewerOpen = false;
    startTimer(timers.tmrlineflash);
    if (autoplaymode > 0) startTimer(timers.tmrautospin);
    for (int k = 1; k <= 6; ++k)
        markers.Lineflash[k].Visible = false;
    refreshLines();
    for (int r = 1; r <= 5; ++r)
        reels.reel[r]->show();
    for (int r = 1; r <= 5; ++r)
        reels.Picture[r]->show();
    for (int c = 1; c <= 15; ++c)
        reels.flasher[c]->hide();
    KeyPreview = true;
    for (int i = 1; i <= 6; ++i) {
        buttons.play[i]->show();
        buttons.play[i]->setEnabled(true);
    }
    for (int i = 1; i <= 5; ++i) {
        buttons.payline[i]->show();
        buttons.payline[i]->setEnabled(true);
    }
    buttons.COINSIN->show();
    buttons.doublebutton->show();
    if (autoplaymode != 0) {
        buttons.autoplayon->hide();
        buttons.autoplayoff->show();
    } else {
        buttons.autoplayon->show();
        buttons.autoplayoff->hide();
    }
    buttons.autoplayon->setEnabled(true);
    buttons.notes->show();
    buttons.notes->setEnabled(true);
    buttons.COINSIN->setEnabled(true);
    menus.mnuplayer->setVisible(true);
    menus.mnuabout->setVisible(true);
    menus.mnuptble->setVisible(true);
    menus.Mnupaylines->setVisible(true);
    buttons.Btnreturn2game->hide();
    for (int i = 1; i <= 25; ++i) {
        markers.lin[i]->setEnabled(false);
        markers.lin[i]->show();
    }
    markers.lin[26]->show();
}

void Vel::lin_MouseMove(int Index) {
    // A marker speaks only while it is enabled; the toolkit also reports the pointer entering a disabled one.
    if (!may(Input::Marker) || Index < 1 || Index > 26 || !markers.lin[Index]->isEnabled()) return;
    const int n = Index == 26 ? 1 : Index;
    const PaylineDrawing& d = paylineDrawing(n);
    for (int k = 1; k <= d.count; ++k) {
        LineShape& s = markers.Lineflash[k];
        const Segment& g = d.segments[k - 1];
        s.X1 = g.X1;
        s.X2 = g.X2;
        s.Y1 = g.Y1;
        s.Y2 = g.Y2;
    }
    // Line 7's red would be lost on the red reel panels; the viewer draws it black.
    const quint32 colour = n == 7 ? 0 : d.colour;
    for (int k = 1; k <= d.count; ++k) {
        markers.Lineflash[k].BorderColor = QColor::fromRgb(rgbOfColourValue(colour));
        markers.Lineflash[k].Visible = true;
    }
    for (int k = d.count + 1; k <= 6; ++k)
        markers.Lineflash[k].Visible = false;
    refreshLines();
}

} // namespace velora
