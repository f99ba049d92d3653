/*
 * Builds the fixed-size pay-table window, stretches its picture over the whole face, and enables
 * the game window again on closing. Both the button's click and the unload do the enabling, so a
 * close that bypasses the button does it too.
 */
#include "windows/velpays.h"

#include "art/art.h"
#include "game/vel.h"

#include <QPainter>

namespace velora {

VelPays::VelPays(Vel& v, SideWindows& o) : SideForm(v, o) {
    setWindowTitle("VEL  PAYTABLE");
    setWindowIcon(art::windowIcon());
    setFixedSize(px(7515), px(5685));
    btnunloadpays = new SSCommand(this);
    placeTwips(btnunloadpays, 4500, 5295, 2475, 315);
    btnunloadpays->setCaption("Close Paytable");
    btnunloadpays->setFont(art::font("MS Sans Serif", 8.25, true));
    connect(btnunloadpays, &SSCommand::Click, this, &VelPays::btnunloadpays_Click);
}

void VelPays::CenterForm(QWidget& form) {
    // The state is a set of flags; any one of these three leaves the window where it is.
    if (form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    placeOverGame(form, vel);
}

void VelPays::btnunloadpays_Click() {
    if (!takesInput()) return;
    vel.setWindowEnabled(true);
    close();
}

void VelPays::Form_QueryUnload() {
    vel.setWindowEnabled(true);
}

void VelPays::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), art::picture("paytable"));
}

} // namespace velora
