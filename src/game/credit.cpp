/*
 * Each handler asks the input gate, pays a fixed amount into the ledger and then refreshes the
 * credit meters; only the banknote passes a limit, whose refusal ends in a message instead.
 */
#include "game/money.h"
#include "game/vel.h"

namespace velora {

namespace {
constexpr qint32 coinValue = 20;
constexpr qint32 banknoteValue = 5000;
constexpr qint32 banknoteLimit = 50000;
} // namespace

void Vel::COINSIN_Click() {
    if (!may(Input::Coin)) return;
    meters.pannomoney->hide();
    ledger.putIn(coinValue);
    refreshCreditMeters();
    activateWindow();
    setFocus();
    KeyPreview = true;
}

void Vel::notes_Click() {
    // Refused in a series and with the gamble open, among others.
    if (!may(Input::Banknote)) return;
    // Comes before the limit test, so a note turned away is heard too.
    playSound(124);
    if (!ledger.putIn(banknoteValue, banknoteLimit)) {
        svc.dialogs.information(this, "Velora",
                                QString("Sorry... You've reached the limit, ") + QChar(13) +
                                    "Please lose some more first" + QChar(13) +
                                    "(Shouldn't take toooo long !!!)");
        return;
    }
    meters.pannomoney->hide();
    refreshCreditMeters();
    KeyPreview = true;
}

} // namespace velora
