// The Double Up gamble: opening, the card bets and their outcomes, the card history, collecting, and what
// stays safe while the panel is open (closing, the banknote button, clicks inside a bet).
#include "gamble/cards.h"
#include "game/money.h"
#include "gamefixture.h"
#include "watchdog.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// The clip's raw bytes from the embedded resources. When the resource cannot be opened the result
// is an empty array, which playedIds() compares like any other content.
QByteArray clip(int id) {
    QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1").arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The clip ids played, by content.
QList<int> playedIds(const RecordingSound& sound) {
    // One entry per play, in playing order. A clip that matches no id is listed as 0, so an
    // unexpected sound still changes the length of the list a test compares.
    QList<int> ids;
    for (const auto& p : sound.played) {
        int found = 0;
        // The scan stops at the first match, so two ids with equal content would be reported as
        // the lower one.
        for (int id = 101; id <= 125 && !found; ++id)
            if (id != 105 && p.wav == clip(id)) found = id;
        ids.append(found);
    }
    return ids;
}

// Inverse of cardFromFraction() for scripting a draw: cards 1 to 4 give 0.1, 0.35, 0.6 and 0.85.
// The added 0.1 keeps each value well inside its quarter, so rounding cannot tip it into a
// neighbouring card.
double fractionFor(qint16 card) {
    return (card - 1) / 4.0 + 0.1;
}

// A window just after a winning spin: `bank` already holds the win, Double Up is offered.
Vel& afterWin(GameFixture& f, qint32 bank, qint32 spinwin, qint32 total = 0, bool sound = true) {
    Vel& v = f.start({{"bank", QString::number(bank)},
                      {"total", QString::number(total)},
                      {"soundonoff", sound ? "-1" : "0"}});
    // No spin is played: the win and the enabled button are set by hand, so a test can pair any
    // bank with any win. The bank passed in must already include the win, because opening the
    // gamble takes the stake out of it.
    v.spin.spinwin = spinwin;
    v.buttons.doublebutton->setEnabled(true);
    f.fakes.sound.played.clear();
    return v;
}

// Goes one step further than afterWin() and opens the panel, so the bank is already lower by the
// stake: opened(f, 1000, 250) leaves 750. The opening's own clip and yield are cleared, which lets
// tests count both from the first bet. Draws need no reset, since opening makes none.
Vel& opened(GameFixture& f, qint32 bank, qint32 spinwin, qint32 total = 0, bool sound = true) {
    Vel& v = afterWin(f, bank, spinwin, total, sound);
    v.buttons.doublebutton->press();
    f.fakes.sound.played.clear();
    f.fakes.pacer.yields = 0;
    return v;
}

// Presses the bet named "red", "black" or "suit1".."suit4" with the next card scripted.
void bet(Vel& v, GameFixture& f, const QString& which, qint16 card) {
    // The fraction must be queued before the press, because the card is drawn while press() runs.
    // For a suit, mid(4) cuts the digit out of the name, so "suit3" presses suitbet[3].
    f.fakes.random.script.push_back(fractionFor(card));
    if (which == "red")
        v.gamble.betred->press();
    else if (which == "black")
        v.gamble.betblack->press();
    else
        v.gamble.suitbet[which.mid(4).toInt()]->press();
}

// The seven buttons a bet holds off. The suits are indexed by card number from 1, so suitbet[0] is
// left out.
QList<SSCommand*> panelButtons(Vel& v) {
    const GamblePanel& g = v.gamble;
    return {g.betred, g.betblack, g.cancelbet, g.suitbet[1], g.suitbet[2], g.suitbet[3], g.suitbet[4]};
}

// Paylines, play buttons and COINSIN switch together: off while the panel is open, on again after
// a loss or a collect. A failed QCOMPARE returns from this helper only; the test is marked as
// failed, but its caller runs on.
void checkSpinControls(Vel& v, bool enabled) {
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(v.buttons.payline[i]->isEnabled(), enabled);
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(v.buttons.play[i]->isEnabled(), enabled);
    QCOMPARE(v.buttons.COINSIN->isEnabled(), enabled);
}

} // namespace

// Every test that needs a window builds its own GameFixture, so rows share no bank, history or
// recorded sounds. The usual path is opened(), then bet() once or more, then checks on the
// amounts, the panel and the fakes. A press runs its whole bet before it returns, with yields and
// sleeps recorded by the fake pacer, so results can be read on the next line.
class TestGamble : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this once before the first test function, so the art is loaded before any
    // fixture starts a window.
    void initTestCase() { art::load(); }
    void cardFromFraction_data();
    void cardFromFraction();
    void amountsThatDoNotFit_data();
    void amountsThatDoNotFit();

    void opening_data();
    void opening();
    void openingAfterTakeWinGamblesTheSeriesTotal();
    void betOutcome_data();
    void betOutcome();
    void successiveBets_data();
    void successiveBets();
    void soundOffBetIsSilent();
    void history_data();
    void history();
    void historySurvivesCollectAndLoss();
    void collecting_data();
    void collecting();

    void closeWithGambleOpen_data();
    void closeWithGambleOpen();
    void closeInsideBetYield_data();
    void closeInsideBetYield();
    void exitPaysBackOnce();
    void banknoteDoesNothingWhilePanelShown();
    void panelButtonsHeldOffDuringBetYields_data();
    void panelButtonsHeldOffDuringBetYields();
};

void TestGamble::cardFromFraction_data() {
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("card");
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("just under a quarter") << 0.2499999 << 1;
    // An edge belongs to the card above it: 0.25 is already card 2, while 0.2499999 is still card
    // 1.
    QTest::newRow("a quarter") << 0.25 << 2;
    QTest::newRow("a half") << 0.5 << 3;
    QTest::newRow("three quarters") << 0.75 << 4;
    QTest::newRow("just under 1") << 0.9999999 << 4;
}

void TestGamble::cardFromFraction() {
    QFETCH(double, r);
    QFETCH(int, card);
    // The qualification is needed: inside this class the plain name finds the test method, which
    // hides the function under test.
    QCOMPARE(int(velora::cardFromFraction(r)), card);
}

void TestGamble::amountsThatDoNotFit_data() {
    QTest::addColumn<qint32>("risk");
    QTest::addColumn<bool>("doubles");
    QTest::addColumn<bool>("quadruples");
    QTest::newRow("small") << qint32(50) << true << true;
    // Four times 536870911 is 2147483644, which still fits below 2147483647. One more at risk
    // gives 2147483648, one past the limit.
    QTest::newRow("largest quadruple") << qint32(536870911) << true << true;
    QTest::newRow("quadruple too large") << qint32(536870912) << true << false;
    // Twice 1073741823 is 2147483646 and fits; the next amount doubles to 2147483648 and does not.
    // Between the two limits a colour bet can still be paid while a suit bet cannot.
    QTest::newRow("largest double") << qint32(1073741823) << true << false;
    QTest::newRow("double too large") << qint32(1073741824) << false << false;
}

void TestGamble::amountsThatDoNotFit() {
    QFETCH(qint32, risk);
    QFETCH(bool, doubles);
    QFETCH(bool, quadruples);
    QCOMPARE(multipliedRisk(risk, 2).has_value(), doubles);
    QCOMPARE(multipliedRisk(risk, 4).has_value(), quadruples);
    QCOMPARE(colourWinText(risk).has_value(), doubles);
    QCOMPARE(suitWinText(risk).has_value(), quadruples);
    // The optional is dereferenced only in rows where it must hold a text; reading an empty one
    // would be undefined.
    if (doubles) QCOMPARE(*colourWinText(risk), "Black/Red Win = " + QString::number(qint64(risk) * 2));
    if (quadruples) QCOMPARE(*suitWinText(risk), "Suit Win = " + QString::number(qint64(risk) * 4));
}

void TestGamble::opening_data() {
    QTest::addColumn<qint32>("win");
    QTest::addColumn<QString>("lblwin");
    QTest::newRow("1000") << qint32(1000) << "$ 10";
    // The dollar text is the amount divided by 100 with no trailing zeros, so 150 reads "$ 1.5"
    // and not "$ 1.50".
    QTest::newRow("150") << qint32(150) << "$ 1.5";
    // A zero stake opens the panel like any other: the bank stays at 5000 and the win labels read
    // 0.
    QTest::newRow("nothing at risk") << qint32(0) << "$ 0";
}

void TestGamble::opening() {
    QFETCH(qint32, win);
    QFETCH(QString, lblwin);
    GameFixture f;
    Vel& v = afterWin(f, 5000, win);
    // The interval is far longer than the test, so none of these timers fires on its own. Each is
    // started only so that the checks below can tell which ones the opening stops.
    for (QTimer* t :
         {&v.timers.tmrlineflash, &v.timers.Timerscatters, &v.timers.Timer4, &v.timers.Timerwincounter,
          &v.timers.timerwild, &v.timers.Timerrespin, &v.timers.tmrautospin})
        t->start(100000);
    // Shown beforehand so that the later check on hidden flashers has something to prove.
    v.reels.flasher[7]->show();
    v.buttons.doublebutton->press();

    const GamblePanel& g = v.gamble;
    QVERIFY(g.pandouble->isVisible());
    QCOMPARE(v.riskamount, win);
    // The stake leaves the bank when the panel opens, not when a bet is lost: 5000 with 1000 at
    // risk becomes 4000.
    QCOMPARE(v.player.bank, 5000 - win);
    QCOMPARE(v.meters.PANELBANK->caption(), plainCredit(5000 - win));
    QCOMPARE(v.meters.Lblcredit->caption(), dollarForm(5000 - win));
    QCOMPARE(v.meters.LABWIN->caption(), QString::number(win));
    QCOMPARE(v.meters.lblwin->caption(), lblwin);
    QCOMPARE(g.risklab->caption(), "At Risk  " + QString::number(win));
    QCOMPARE(g.lblblackred->caption(), "Black/Red Win = " + QString::number(2 * win));
    QCOMPARE(g.lblsuit->caption(), "Suit Win = " + QString::number(4 * win));
    QVERIFY(g.lblblackred->isVisible() && g.lblsuit->isVisible());
    // Before a card is drawn the holder shows picture 5; a bet replaces it with picture 1 to 4.
    // The suit buttons and the history use the card number plus 5, so pictures 6 to 9. Comparing
    // cache keys checks that it is the same picture without comparing pixels.
    QCOMPARE(g.piccardholder->picture().cacheKey(), v.lists.imagelistcards.picture(5).cacheKey());
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(g.suitbet[i]->picture().cacheKey(), v.lists.imagelistcards.picture(i + 5).cacheKey());
    QVERIFY(g.gamblewin->isHidden() && g.gamblelose->isHidden());
    for (SSCommand* b : panelButtons(v))
        QVERIFY(b->isEnabled());
    QVERIFY(!v.buttons.doublebutton->isEnabled());
    checkSpinControls(v, false);
    // The spin controls are disabled, not hidden, while the panel is open.
    QVERIFY(v.buttons.play[1]->isVisible() && v.buttons.payline[5]->isVisible());
    // The banknote button stays enabled, so its press has to be turned down elsewhere;
    // banknoteDoesNothingWhilePanelShown() covers that.
    QVERIFY(v.buttons.notes->isEnabled());
    QVERIFY(!v.KeyPreview);
    for (int i = 1; i <= 15; ++i)
        QVERIFY(v.reels.flasher[i]->isHidden());
    for (QTimer* t :
         {&v.timers.tmrlineflash, &v.timers.Timerscatters, &v.timers.Timer4, &v.timers.Timerwincounter})
        QVERIFY(!t->isActive());
    // These three must survive the opening, unlike the four display timers checked just before.
    for (QTimer* t : {&v.timers.timerwild, &v.timers.Timerrespin, &v.timers.tmrautospin})
        QVERIFY(t->isActive());
    QCOMPARE(playedIds(f.fakes.sound), QList<int>{124});
    QCOMPARE(f.fakes.pacer.yields, 1);
    QCOMPARE(f.fakes.random.draws, 0);
}

void TestGamble::openingAfterTakeWinGamblesTheSeriesTotal() {
    GameFixture f;
    Vel& v = afterWin(f, 9000, 40);
    // A taken series total goes before the last spin's win: 700 is staked, not 40, and 9000 drops
    // to 8300. Opening also sets takenwin to zero; if it stayed, the second opening below would
    // stake 700 again instead of 60.
    v.series.takenwin = 700;
    v.buttons.doublebutton->press();
    QCOMPARE(v.riskamount, qint32(700));
    QCOMPARE(v.series.takenwin, qint32(0));
    QCOMPARE(v.player.bank, qint32(8300));
    v.gamble.cancelbet->press();
    QCOMPARE(v.player.bank, qint32(9000));

    // The next win is gambled, not the series total again.
    v.spin.spinwin = 60;
    v.buttons.doublebutton->press();
    QCOMPARE(v.riskamount, qint32(60));
    QCOMPARE(v.player.bank, qint32(8940));
}

void TestGamble::betOutcome_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<qint16>("card");
    QTest::addColumn<bool>("wins");
    QTest::addColumn<int>("sound");
    const struct {
        const char* name;
        // Indexed by card number, with entry 0 unused. Red wins on 1 and 3, black on 2 and 4, and
        // a suit bet only on its own card.
        std::array<bool, 5> wins;
        int winSound, lossSound;
    } bets[] = {{"red", {false, true, false, true, false}, 108, 125},
                {"black", {false, false, true, false, true}, 103, 125},
                {"suit1", {false, true, false, false, false}, 112, 114},
                {"suit2", {false, false, true, false, false}, 111, 114},
                {"suit3", {false, false, false, true, false}, 111, 114},
                {"suit4", {false, false, false, false, true}, 107, 114}};
    static const char* suits[] = {"", "hearts", "clubs", "diamonds", "spades"};
    // Six bets on four cards give 24 rows, so each bet is tried on every card it can meet.
    for (const auto& b : bets)
        for (qint16 card = 1; card <= 4; ++card)
            QTest::addRow("%s on %s", b.name, suits[card])
                << QString(b.name) << card << b.wins[card] << (b.wins[card] ? b.winSound : b.lossSound);
}

void TestGamble::betOutcome() {
    QFETCH(QString, which);
    QFETCH(qint16, card);
    QFETCH(bool, wins);
    QFETCH(int, sound);
    GameFixture f;
    Vel& v = opened(f, 1000, 50, 300);
    const GamblePanel& g = v.gamble;
    bet(v, f, which, card);

    // Clip 124 is also the opening's sound, but opened() has cleared that one, so this 124 belongs
    // to the bet. It comes before the outcome's clip.
    QCOMPARE(playedIds(f.fakes.sound), (QList<int>{124, sound}));
    QCOMPARE(g.piccardholder->picture().cacheKey(), v.lists.imagelistcards.picture(card).cacheKey());
    QCOMPARE(f.fakes.random.draws, 1);
    // Bank and total are the same for a win and a loss. The stake left the bank at the opening,
    // and a gain stays at risk until it is collected.
    QCOMPARE(v.player.bank, qint32(950));
    QCOMPARE(v.player.total, qint32(300));
    if (wins) {
        // The stake of 50 becomes 200 on a suit and 100 on a colour.
        const qint32 risk = which.startsWith("suit") ? 200 : 100;
        QCOMPARE(v.riskamount, risk);
        QVERIFY(g.pandouble->isVisible());
        QCOMPARE(g.risklab->caption(), "At Risk  " + QString::number(risk));
        QCOMPARE(g.lblblackred->caption(), "Black/Red Win = " + QString::number(2 * risk));
        QCOMPARE(g.lblsuit->caption(), "Suit Win = " + QString::number(4 * risk));
        QVERIFY(g.gamblewin->isVisible());
        QCOMPARE(g.gamblewin->pos(), QPoint(px(700), px(4800)));
        for (SSCommand* b : panelButtons(v))
            QVERIFY(b->isEnabled());
        // A won bet raises the amount at risk but leaves the win meter on the original 50;
        // collecting is what updates it.
        QCOMPARE(v.meters.LABWIN->caption(), QString("50"));
        QVERIFY(!v.KeyPreview);
        checkSpinControls(v, false);
        QCOMPARE(f.fakes.pacer.yields, 1);
        QVERIFY(f.fakes.pacer.sleeps.isEmpty());
    } else {
        // A loss does not clear riskamount, so a value other than zero does not mean that a gamble
        // is open.
        QCOMPARE(v.riskamount, qint32(50));
        QVERIFY(g.pandouble->isHidden());
        QCOMPARE(g.risklab->caption(), QString("No Win  "));
        QVERIFY(g.lblblackred->isHidden() && g.lblsuit->isHidden());
        // Tested with isHidden() because the panel around it is hidden by now: isVisible() would
        // be false for a child whatever its own state.
        QVERIFY(!g.gamblelose->isHidden());
        QCOMPARE(g.gamblelose->pos(), QPoint(px(700), px(4800)));
        QVERIFY(!g.betred->isEnabled() && !g.betblack->isEnabled() && !g.cancelbet->isEnabled());
        for (int i = 1; i <= 4; ++i)
            QVERIFY(g.suitbet[i]->isEnabled());
        QCOMPARE(v.meters.PANELBANK->caption(), QString("950"));
        QCOMPARE(v.meters.LABWIN->caption(), QString("No Win"));
        QCOMPARE(v.meters.lblwin->caption(), QString(" "));
        QVERIFY(!v.buttons.doublebutton->isEnabled());
        checkSpinControls(v, true);
        QVERIFY(v.KeyPreview);
        // A loss yields twice, once with the card shown and once with the loss shown, and then
        // sleeps 3000. A win yields once and does not sleep, so the player can bet again at once.
        QCOMPARE(f.fakes.pacer.yields, 2);
        QCOMPARE(f.fakes.pacer.sleeps, QList<int>{3000});
    }
}

void TestGamble::successiveBets_data() {
    QTest::addColumn<qint32>("start");
    QTest::addColumn<QStringList>("bets");
    QTest::addColumn<QList<qint16>>("cards");
    QTest::addColumn<qint32>("risk");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("two colour wins") << qint32(50) << QStringList{"red", "black"} << QList<qint16>{1, 4}
                                     << qint32(200)
                                     << QStringList{"At Risk  200", "Black/Red Win = 400", "Suit Win = 800"};
    QTest::newRow("suit win") << qint32(50) << QStringList{"suit3"} << QList<qint16>{3} << qint32(200)
                              << QStringList{"At Risk  200", "Black/Red Win = 400", "Suit Win = 800"};
    // Traced: 10 times 4 is 40, times 2 is 80, times 4 is 320. The labels then offer twice and
    // four times that.
    QTest::newRow("mixed") << qint32(10) << QStringList{"suit2", "red", "suit4"} << QList<qint16>{2, 3, 4}
                           << qint32(320)
                           << QStringList{"At Risk  320", "Black/Red Win = 640", "Suit Win = 1280"};
    // A product that does not fit leaves the amount, and a label whose amount does not fit its text.
    QTest::newRow("beyond 32 bits") << qint32(600000000) << QStringList{"red", "red"} << QList<qint16>{1, 3}
                                    << qint32(1200000000)
                                    << QStringList{"At Risk  1200000000", "Black/Red Win = 1200000000", ""};
}

void TestGamble::successiveBets() {
    QFETCH(qint32, start);
    QFETCH(QStringList, bets);
    QFETCH(QList<qint16>, cards);
    QFETCH(qint32, risk);
    QFETCH(QStringList, labels);
    GameFixture f;
    // The whole bank is staked, so it must read 0 after any number of wins.
    Vel& v = opened(f, start, start);
    for (int i = 0; i < bets.size(); ++i)
        bet(v, f, bets[i], cards[i]);
    QCOMPARE(v.riskamount, risk);
    QVERIFY(v.gamble.pandouble->isVisible());
    QCOMPARE(v.gamble.risklab->caption(), labels[0]);
    QCOMPARE(v.gamble.lblblackred->caption(), labels[1]);
    QCOMPARE(v.gamble.lblsuit->caption(), labels[2]);
    QCOMPARE(v.player.bank, qint32(0));
}

void TestGamble::soundOffBetIsSilent() {
    GameFixture f;
    Vel& v = opened(f, 500, 500, 0, false);
    // Card 2 loses a bet on suit 1. Sound off removes the clips but not the pause after the loss.
    bet(v, f, "suit1", 2);
    QVERIFY(f.fakes.sound.played.isEmpty());
    QCOMPARE(f.fakes.pacer.sleeps, QList<int>{3000});
    QVERIFY(v.gamble.pandouble->isHidden());
}

void TestGamble::history_data() {
    QTest::addColumn<int>("bets");
    QTest::addColumn<int>("count");
    // The count follows the cards up to 10, then falls back to 6 and not to 1: 11 cards give 6 and
    // 13 give 8. A count above 5 therefore still tells that all five boxes are in use.
    for (auto [n, count] : {std::pair{1, 1}, {3, 3}, {5, 5}, {6, 6}, {9, 9}, {10, 10}, {11, 6}, {13, 8}})
        QTest::addRow("%d cards", n) << n << count;
}

void TestGamble::history() {
    QFETCH(int, bets);
    QFETCH(int, count);
    GameFixture f;
    // The stake is 1 because each winning suit bet multiplies by four: after 13 bets it is
    // 67108864, still well inside 32 bits. A larger stake could stop growing before the last row
    // ends.
    Vel& v = opened(f, 1, 1);
    // Winning suit bets on the cards 1, 2, 3, 4, 1, ... keep the panel open.
    auto cardOf = [](int k) { return qint16((k - 1) % 4 + 1); };
    for (int k = 1; k <= bets; ++k)
        bet(v, f, "suit" + QString::number(cardOf(k)), cardOf(k));
    QVERIFY(v.gamble.pandouble->isVisible());
    QCOMPARE(int(v.historycount), count);

    // Left to right, the shown boxes hold the last five cards, oldest first.
    const int shown = std::min(bets, 5);
    // Keyed by x, so walking the map goes through the boxes as they stand on screen. The order is
    // checked by position because the box index need not match it once cards move on.
    QMap<int, SSCommand*> byLeft;
    for (int b = 1; b <= 5; ++b) {
        SSCommand* box = v.gamble.historypic[b];
        QCOMPARE(box->isHidden(), b > shown);
        QCOMPARE(box->y(), px(3960));
        QCOMPARE(box->size(), QSize(px(495), px(495)));
        if (!box->isHidden()) byLeft.insert(box->x(), box);
    }
    // Two boxes at the same x would share one key and make the map too small, so this also catches
    // overlaps.
    QCOMPARE(byLeft.size(), shown);
    int place = 0;
    for (auto it = byLeft.begin(); it != byLeft.end(); ++it, ++place) {
        QCOMPARE(it.key(), px(360 + 600 * place));
        // With 11 bets the shown cards are bets 7 to 11, that is cards 3, 4, 1, 2, 3 from left to
        // right.
        const qint16 card = cardOf(bets - shown + 1 + place);
        QCOMPARE(it.value()->picture().cacheKey(), v.lists.imagelistcards.picture(card + 5).cacheKey());
    }
}

void TestGamble::historySurvivesCollectAndLoss() {
    GameFixture f;
    Vel& v = opened(f, 100, 100);
    bet(v, f, "red", 1);
    v.gamble.cancelbet->press();
    v.spin.spinwin = 10;
    v.buttons.doublebutton->press();
    bet(v, f, "black", 3); // lost
    QVERIFY(v.gamble.pandouble->isHidden());
    // Opened again after the loss, so the checks cover a new opening as well as the collect and
    // the loss before it. Cards 1 and 3 must still stand in the first two boxes, as pictures 6 and
    // 8.
    v.buttons.doublebutton->press();
    QCOMPARE(int(v.historycount), 2);
    QVERIFY(!v.gamble.historypic[1]->isHidden() && !v.gamble.historypic[2]->isHidden());
    QVERIFY(v.gamble.historypic[3]->isHidden());
    QCOMPARE(v.gamble.historypic[1]->picture().cacheKey(), v.lists.imagelistcards.picture(6).cacheKey());
    QCOMPARE(v.gamble.historypic[2]->picture().cacheKey(), v.lists.imagelistcards.picture(8).cacheKey());
}

void TestGamble::collecting_data() {
    QTest::addColumn<QStringList>("bets");
    QTest::addColumn<QList<qint16>>("cards");
    QTest::addColumn<qint32>("collected");
    QTest::newRow("at once") << QStringList{} << QList<qint16>{} << qint32(80);
    QTest::newRow("after a colour win") << QStringList{"red"} << QList<qint16>{3} << qint32(160);
    QTest::newRow("after two wins") << QStringList{"black", "suit1"} << QList<qint16>{2, 1} << qint32(640);
}

void TestGamble::collecting() {
    QFETCH(QStringList, bets);
    QFETCH(QList<qint16>, cards);
    QFETCH(qint32, collected);
    GameFixture f;
    Vel& v = opened(f, 1000, 80, 5000);
    for (int i = 0; i < bets.size(); ++i)
        bet(v, f, bets[i], cards[i]);
    f.fakes.sound.played.clear();
    // Taken just before the collect, because the bets have already yielded; the collect itself
    // must add none.
    const int yields = f.fakes.pacer.yields;
    v.gamble.cancelbet->press();

    QCOMPARE(v.player.bank, 920 + collected);
    // Only the gain is added to the total won, since the spin's 80 was counted when it was won.
    // Collecting 640 moves 5000 to 5560, and collecting at once leaves 5000.
    QCOMPARE(v.player.total, 5000 + collected - 80);
    QCOMPARE(v.meters.PANELBANK->caption(), plainCredit(920 + collected));
    QCOMPARE(v.meters.Lblcredit->caption(), dollarForm(920 + collected));
    QCOMPARE(v.meters.LABWIN->caption(), plainCredit(collected));
    QCOMPARE(v.meters.lblwin->caption(), dollarForm(collected));
    QCOMPARE(v.riskamount, collected);
    QVERIFY(v.gamble.pandouble->isHidden());
    QVERIFY(!v.buttons.doublebutton->isEnabled());
    checkSpinControls(v, true);
    QVERIFY(v.KeyPreview);
    QCOMPARE(playedIds(f.fakes.sound), QList<int>{107});
    QCOMPARE(f.fakes.pacer.yields, yields);
}

void TestGamble::closeWithGambleOpen_data() {
    QTest::addColumn<QStringList>("bets");
    QTest::addColumn<QList<qint16>>("cards");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("total");
    QTest::newRow("just opened") << QStringList{} << QList<qint16>{} << "1000"
                                 << "400";
    // The suit win makes 250 into 1000. Closing collects it: 750 plus 1000 is 1750 in the bank,
    // and the total won grows by the gain of 750, from 400 to 1150.
    QTest::newRow("after a won bet") << QStringList{"suit2"} << QList<qint16>{2} << "1750"
                                     << "1150";
    // Nothing is open after a loss, so closing must not pay the 250 back although riskamount still
    // holds it.
    QTest::newRow("after a lost bet") << QStringList{"red"} << QList<qint16>{2} << "750"
                                      << "400";
}

void TestGamble::closeWithGambleOpen() {
    QFETCH(QStringList, bets);
    QFETCH(QList<qint16>, cards);
    QFETCH(QString, bank);
    QFETCH(QString, total);
    GameFixture f;
    Vel& v = opened(f, 1000, 250, 400);
    for (int i = 0; i < bets.size(); ++i)
        bet(v, f, bets[i], cards[i]);
    // The spy must exist before close(), because it only records signals emitted after it is
    // connected.
    QSignalSpy ended(&v, &Vel::programEnded);
    v.close();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(f.stored("bank"), bank);
    QCOMPARE(f.stored("total"), total);
}

void TestGamble::closeInsideBetYield_data() {
    QTest::addColumn<int>("atYield");
    QTest::addColumn<qint16>("card");
    QTest::addColumn<QString>("bank");
    // The close waits for the bet's result: a losing card loses the stake, a winning one pays its gain.
    QTest::newRow("card shown, bet loses") << 1 << qint16(1) << "750";
    QTest::newRow("card shown, bet wins") << 1 << qint16(2) << "1250";
    QTest::newRow("loss shown") << 2 << qint16(1) << "750";
}

void TestGamble::closeInsideBetYield() {
    QFETCH(int, atYield);
    QFETCH(qint16, card);
    QFETCH(QString, bank);
    GameFixture f;
    Vel& v = opened(f, 1000, 250);
    // Closes the window from inside the running bet. Yields are numbered from this bet because
    // opened() set the count to zero, so 1 is the card and 2 the loss.
    f.fakes.pacer.onYield = [&](int n) {
        if (n == atYield) v.close();
    };
    bet(v, f, "black", card);
    // The close that had to wait is carried out before the press returns, so no event loop has to
    // run first.
    QVERIFY(v.isUnloaded());
    QCOMPARE(f.stored("bank"), bank);
    QCOMPARE(v.ledger.imbalances, 0);
}

void TestGamble::exitPaysBackOnce() {
    GameFixture f;
    Vel& v = opened(f, 1000, 250);
    v.mnuexit_Click();
    QVERIFY(v.isUnloaded());
    QCOMPARE(f.fakes.settings.writes.size(), 22); // saved twice
    // The stake comes back once: 750 plus 250. A second payment during the second save would have
    // stored 1250.
    QCOMPARE(f.stored("bank"), QString("1000"));
    QCOMPARE(v.player.bank, qint32(1000));
}

void TestGamble::banknoteDoesNothingWhilePanelShown() {
    GameFixture f;
    Vel& v = opened(f, 1000, 250);
    v.buttons.notes->press();
    QCOMPARE(v.player.bank, qint32(750));
    QCOMPARE(v.player.amountinvested, qint32(0));
    QVERIFY(f.fakes.sound.played.isEmpty());
    QVERIFY(f.fakes.dialogs.boxes.isEmpty());

    v.gamble.cancelbet->press();
    v.buttons.notes->press();
    // The collect brings the bank back to 1000 and the note adds 5000, which shows that the same
    // button works again once the panel is closed.
    QCOMPARE(v.player.bank, qint32(6000));
}

void TestGamble::panelButtonsHeldOffDuringBetYields_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<qint16>("card");
    QTest::newRow("won colour bet") << "red" << qint16(3);
    QTest::newRow("lost colour bet") << "red" << qint16(4);
    QTest::newRow("lost suit bet") << "suit2" << qint16(1);
}

void TestGamble::panelButtonsHeldOffDuringBetYields() {
    QFETCH(QString, which);
    QFETCH(qint16, card);
    GameFixture f;
    Vel& v = opened(f, 1000, 250);
    f.fakes.random.fallback = [] { return 0.0; }; // a nested bet would draw again
    QList<int> enabledInYields;
    QList<int> sleepsAtYield;
    bool clicked = false;
    f.fakes.pacer.onYield = [&](int) {
        int enabled = 0;
        for (SSCommand* b : panelButtons(v))
            enabled += b->isEnabled();
        enabledInYields.append(enabled);
        sleepsAtYield.append(int(f.fakes.pacer.sleeps.size()));
        // The player's clicks meanwhile reach nothing.
        if (!clicked) {
            // Set before the clicks, so that a click which did start a bet could not come back
            // here and click without end.
            clicked = true;
            // mouseClick() goes through Qt's event delivery, where a disabled widget ignores the
            // mouse. That makes it a test of the disabled state and not of the handler.
            QTest::mouseClick(v.gamble.betred, Qt::LeftButton);
            QTest::mouseClick(v.gamble.cancelbet, Qt::LeftButton);
            QTest::mouseClick(v.gamble.suitbet[1], Qt::LeftButton);
        }
    };
    bet(v, f, which, card);
    // The hook refers to the local lists, which are destroyed before the fixture. Clearing it
    // keeps a yield during the window's teardown from reaching them.
    f.fakes.pacer.onYield = nullptr;
    const bool won = v.gamble.pandouble->isVisible();
    // One entry per yield: a win has one and a loss has two.
    const QList<int> zeros = won ? QList<int>{0} : QList<int>{0, 0};
    QCOMPARE(enabledInYields, zeros);
    QCOMPARE(sleepsAtYield, zeros); // the loss sleeps after its yield
    QCOMPARE(f.fakes.random.draws, 1);
    QCOMPARE(int(v.historycount), 1);
    for (SSCommand* b : panelButtons(v))
        QCOMPARE(b->isEnabled(), won || b == v.gamble.suitbet[1] || b == v.gamble.suitbet[2] ||
                                     b == v.gamble.suitbet[3] || b == v.gamble.suitbet[4]);
}

VELORA_TEST_MAIN(TestGamble)
#include "test_gamble.moc"
