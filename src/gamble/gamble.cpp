// The Double Up gamble: opening the panel with the win at risk, the card bets, and collecting.
#include "gamble/cards.h"
#include "game/money.h"
#include "game/vel.h"

namespace velora {

namespace {

constexpr int bannerLeft = 700;
constexpr int bannerFirstTop = 10;
constexpr int bannerLastTop = 4800;
constexpr int lossPauseMs = 3000;

void showAmounts(GamblePanel& g, qint32 risk) {
    g.risklab->setCaption(atRiskText(risk));
    // A shown amount that does not fit keeps the label's previous text.
    if (const auto text = colourWinText(risk)) g.lblblackred->setCaption(*text);
    if (const auto text = suitWinText(risk)) g.lblsuit->setCaption(*text);
}

void setColourAndTakeEnabled(GamblePanel& g, bool on) {
    g.betred->setEnabled(on);
    g.betblack->setEnabled(on);
    g.cancelbet->setEnabled(on);
}

// The spin controls come back when the gamble ends, Double Up aside.
void giveSpinControlsBack(Vel& v) {
    for (int i = 1; i <= 5; ++i)
        v.buttons.payline[i]->setEnabled(true);
    for (int i = 1; i <= 6; ++i)
        v.buttons.play[i]->setEnabled(true);
    v.buttons.COINSIN->setEnabled(true);
    v.activateWindow();
    v.setFocus();
    v.KeyPreview = true;
}

// A yield inside a bet: the player's clicks on the panel's bet and take-win buttons are held off meanwhile,
// so no second bet or collect runs inside this one.
void yieldHoldingPanel(Vel& v) {
    GamblePanel& g = v.gamble;
    std::array<SSCommand*, 7> held = {g.betred,     g.betblack,   g.cancelbet, g.suitbet[1],
                                      g.suitbet[2], g.suitbet[3], g.suitbet[4]};
    std::array<bool, 7> wasEnabled{};
    for (size_t i = 0; i < held.size(); ++i) {
        wasEnabled[i] = held[i]->isEnabled();
        held[i]->setEnabled(false);
    }
    v.svc.pacer.yield();
    for (size_t i = 0; i < held.size(); ++i)
        held[i]->setEnabled(wasEnabled[i]);
}

// Nothing yields or waits between the moves: only the final place may be seen.
void slideBanner(VImage* banner) {
    const int left = px(bannerLeft);
    for (int top = bannerFirstTop; top <= bannerLastTop; ++top) {
        banner->setVisible(true);
        banner->move(left, px(top));
    }
}

void enterInHistory(Vel& v, qint16 cardicon) {
    GamblePanel& g = v.gamble;
    const HistoryStep step = historyStep(v.historycount);
    if (step.box < 1 || step.box > 5) return;
    if (step.rearrange)
        for (int box = 1; box <= 5; ++box)
            g.historypic[box]->move(px(step.left[box]), px(HistoryTop));
    g.historypic[step.box]->setPicture(v.lists.imagelistcards.picture(cardicon));
    g.historypic[step.box]->show();
}

void wonBet(Vel& v, const GambleBet& bet) {
    GamblePanel& g = v.gamble;
    v.playSound(bet.winSound);
    v.ledger.raiseRisk(bet.factor);
    setColourAndTakeEnabled(g, true);
    showAmounts(g, v.riskamount);
    slideBanner(g.gamblewin);
}

void lostBet(Vel& v, const GambleBet& bet) {
    GamblePanel& g = v.gamble;
    v.ledger.loseRisk();
    v.buttons.doublebutton->setEnabled(false);
    v.playSound(bet.lossSound);
    slideBanner(g.gamblelose);
    g.lblblackred->hide();
    g.lblsuit->hide();
    g.risklab->setCaption("No Win  ");
    setColourAndTakeEnabled(g, false);
    yieldHoldingPanel(v);
    if (v.isUnloaded()) return;
    // The result stays in view; the loss sound plays on.
    v.svc.pacer.sleepMs(lossPauseMs);
    g.pandouble->hide();
    v.refreshCreditMeters();
    v.meters.LABWIN->setCaption("No Win");
    v.meters.lblwin->setCaption(" ");
    giveSpinControlsBack(v);
}

// A card bet runs from its draw to the end of its result; a close that comes meanwhile waits for the result
// to be booked.
class CardBetExtent {
  public:
    explicit CardBetExtent(Vel& v) : v(v) { v.cardBetRunning = true; }
    ~CardBetExtent() {
        v.cardBetRunning = false;
        v.finishSpinExtent();
    }
    CardBetExtent(const CardBetExtent&) = delete;
    CardBetExtent& operator=(const CardBetExtent&) = delete;

  private:
    Vel& v;
};

void runBet(Vel& v, const GambleBet& bet) {
    // A bet whose win could not be paid in full is not taken.
    if (!v.may(Input::CardBet) || !v.ledger.canRaiseRisk(bet.factor)) return;
    const CardBetExtent extent(v);
    GamblePanel& g = v.gamble;
    v.playSound(SoundBank::Click);
    g.gamblewin->hide();
    v.historycount = nextHistoryCount(v.historycount);
    g.risklab->setCaption(atRiskText(v.riskamount));
    v.svc.random.reseed();
    const qint16 card = cardFromFraction(v.svc.random.fraction());
    const qint16 cardicon = qint16(card + 5);
    enterInHistory(v, cardicon);
    g.piccardholder->setPicture(v.lists.imagelistcards.picture(card));
    // The card and the history are painted before the outcome.
    yieldHoldingPanel(v);
    if (v.isUnloaded()) return;
    if (betWins(bet, card))
        wonBet(v, bet);
    else
        lostBet(v, bet);
}

} // namespace

void Vel::doublebutton_Click() {
    const qint32 amount = series.takenwin > 0 ? series.takenwin : spin.spinwin;
    if (!may(Input::DoubleUp) || !ledger.canOpenGamble(amount)) return;
    GamblePanel& g = gamble;
    playSound(SoundBank::Click);
    g.piccardholder->setPicture(lists.imagelistcards.picture(JokerPicture));
    for (int i = 1; i <= 4; ++i)
        g.suitbet[i]->setPicture(lists.imagelistcards.picture(i + 5));
    for (int i = 1; i <= 15; ++i)
        reels.flasher[i]->hide();
    for (GameTimer* t : {&timers.tmrlineflash, &timers.Timerscatters, &timers.Timer4, &timers.Timerwincounter})
        t->stop();
    buttons.doublebutton->setEnabled(false);
    buttons.COINSIN->setEnabled(false);
    setColourAndTakeEnabled(g, true);
    g.pandouble->show();
    g.gamblewin->hide();
    g.gamblelose->hide();
    for (int i = 1; i <= 5; ++i)
        buttons.payline[i]->setEnabled(false);
    for (int i = 1; i <= 6; ++i)
        buttons.play[i]->setEnabled(false);

    // The amount at risk leaves the credit here; the credit meters show it below.
    ledger.openGamble(amount);
    series.takenwin = 0;
    meters.LABWIN->setCaption(plainCredit(riskamount));
    meters.lblwin->setCaption(dollarForm(riskamount));
    showAmounts(g, riskamount);
    g.lblblackred->show();
    g.lblsuit->show();
    refreshCreditMeters();
    KeyPreview = false;
    svc.pacer.yield();
}

void Vel::cancelbet_Click() {
    // A collect the credit cannot take leaves the gamble open, its panel and its buttons as they were.
    if (!may(Input::Collect) || !ledger.collect()) return;
    gamble.pandouble->hide();
    buttons.doublebutton->setEnabled(false);
    playSound(107);
    refreshCreditMeters();
    meters.LABWIN->setCaption(plainCredit(riskamount));
    meters.lblwin->setCaption(dollarForm(riskamount));
    giveSpinControlsBack(*this);
}

void Vel::betred_Click() {
    runBet(*this, colourBet(true));
}

void Vel::betblack_Click() {
    runBet(*this, colourBet(false));
}

void Vel::suitbet_Click(int Index) {
    if (const auto bet = suitBet(Index)) runBet(*this, *bet);
}

} // namespace velora
