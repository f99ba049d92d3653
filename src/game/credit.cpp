#include "game/money.h"
#include "game/vel.h"

namespace velora {

namespace {
constexpr qint32 coinValue = 20;
constexpr qint32 banknoteValue = 5000;
constexpr qint32 banknoteLimit = 50000;
} // namespace

void Vel::COINSIN_Click() {
    meters.pannomoney->hide();
    checkedAdd(player.bank, coinValue);
    checkedAdd(player.amountinvested, coinValue);
    refreshCreditMeters();
    activateWindow();
    setFocus();
    KeyPreview = true;
}

void Vel::notes_Click() {
    if (series.freespinmode) return;
    if (gamble.pandouble->isVisible()) return;
    playSound(124);
    qint32 newBank = player.bank, newInvested = player.amountinvested;
    const bool fits = checkedAdd(newBank, banknoteValue) && checkedAdd(newInvested, banknoteValue);
    if (!fits || newBank > banknoteLimit) {
        svc.dialogs.information(this, "Velora",
                                QString("Sorry... You've reached the limit, ") + QChar(13) +
                                    "Please lose some more first" + QChar(13) +
                                    "(Shouldn't take toooo long !!!)");
        return;
    }
    player.bank = newBank;
    meters.pannomoney->hide();
    player.amountinvested = newInvested;
    refreshCreditMeters();
    KeyPreview = true;
}

} // namespace velora
