#include "game/vel.h"

namespace velora {

void Vel::Form_KeyPress(qint16& KeyAscii) {
    // A key typed during a running spin, a series, autoplay, the gamble or the viewer changes nothing, not
    // even the credit panel.
    if (!may(Input::Key)) return;
    if (!ledger.canStake(qint32(linebet) * numlines)) {
        playSound(114);
        meters.pannomoney->show();
        setFocus();
        return;
    }
    buttons.autoplayon->setEnabled(false);
    ++keycount;
    if (keycount > 1) return;
    if (KeyAscii == 32) {
        if (SSCommand* b = currentBetButton()) b->press();
        keycount = 0;
    } else {
        KeyAscii = 32;
        keycount = 0;
    }
    buttons.autoplayon->setEnabled(true);
}

} // namespace velora
