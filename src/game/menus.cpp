/*
 * Opens the about, paytable and options side windows from the menu. Each handler asks may() first,
 * and a refusal leaves sound, meters and buttons untouched.
 */
#include "game/vel.h"

namespace velora {

void Vel::mnuabout_Click() {
    if (!may(Input::MenuAbout)) return;
    playSound(124);
    openSideWindow(SideWindow::About);
}

void Vel::mnuptble_Click() {
    if (!may(Input::MenuPaytable)) return;
    playSound(124);
    meters.pannomoney->hide();
    openSideWindow(SideWindow::Paytable);
}

void Vel::mnuplayer_Click() {
    if (!may(Input::MenuOptions)) return;
    playSound(124);
    buttons.doublebutton->setEnabled(false);
    openSideWindow(SideWindow::Options);
}

} // namespace velora
