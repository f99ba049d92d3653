// The seat's ledger: each transaction moves every field it touches or none, and the books balance after it.
// And the input gate's table: what may act in which state.
#include "game/inputgate.h"
#include "game/ledger.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace velora;

namespace {
constexpr qint32 max32 = std::numeric_limits<qint32>::max();

// A ledger together with the record, series total and risk amount it works on. It moves these very
// fields, so a test can read them directly after a transaction. The ledger is declared last
// because members are built in order and it is given the other three.
struct Books {
    PlayerRecord rec;
    qint32 series = 0;
    qint32 risk = 0;
    Ledger ledger{rec, series, risk};

    // The fields are written past the ledger, so rebase() has to take them as the new starting
    // point; otherwise balanced() would see them as money from nowhere.
    Books(qint32 bank, qint32 invested = 0, qint32 wager = 0, qint32 total = 0, qint32 games = 0) {
        rec.bank = bank;
        rec.amountinvested = invested;
        rec.wager = wager;
        rec.total = total;
        rec.games = games;
        ledger.rebase();
    }
    // The order is the one the expected lists in transactions_data() use. Everything is widened to
    // 64 bits, and an open gamble counts as 1, so that one comparison covers the whole state.
    QList<qint64> fields() const {
        return {rec.bank, rec.amountinvested,  rec.wager,        rec.total, rec.games, series,
                risk,     ledger.pendingWin(), ledger.riskOpen()};
    }
};
} // namespace

// Rows carry their transactions as a script that runs on a fresh Books; the test function then
// compares every field and asks whether the books balance. The gate rows need no ledger: decide()
// gets an input and a set of states and returns a verdict.
class TestLedger : public QObject {
    Q_OBJECT
  private slots:
    void transactions_data();
    void transactions();
    void refusedTransactionsChangeNothing_data();
    void refusedTransactionsChangeNothing();
    void aMovementOutsideTheLedgerIsFound();
    void gate_data();
    void gate();
};

using Script = std::function<void(Books&)>;
// Lets Qt Test store the script in a data column.
Q_DECLARE_METATYPE(Script)

// bank, amountinvested, wager, total, games, series total, amount at risk, win in flight, gamble open
void TestLedger::transactions_data() {
    QTest::addColumn<Script>("script");
    QTest::addColumn<QList<qint64>>("after");

    // Scripts start from a bank of 100. A failed check inside one returns from the script only,
    // and the comparison of the fields still runs after it.
    QTest::newRow("coin") << Script([](Books& b) { QVERIFY(b.ledger.putIn(20)); })
                          << QList<qint64>{120, 20, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("paid spin, win credited at its end") << Script([](Books& b) {
        // The stake leaves at once, 100 to 75, while the win of 60 waits as the win in flight.
        // Only creditSpinWin() brings the credit to 135.
        QVERIFY(b.ledger.bookPaidSpin(25, 60, false));
        QCOMPARE(b.rec.bank, 75);
        b.ledger.creditSpinWin();
    }) << QList<qint64>{135, 0, 25, 60, 1, 0, 0, 0, 0};
    QTest::newRow("discarded outcome reversed, the one that stands booked once") << Script([](Books& b) {
        const auto first = b.ledger.bookPaidSpin(25, 600, false);
        QVERIFY(first);
        // Takes back the stake, the win and the game count, so the second booking starts from 100
        // again: 100 less 25 plus 10 is 85, with one game played.
        b.ledger.reverse(*first);
        QVERIFY(b.ledger.bookPaidSpin(25, 10, false));
        b.ledger.creditSpinWin();
    }) << QList<qint64>{85, 0, 25, 10, 1, 0, 0, 0, 0};
    QTest::newRow("awarding spin: its win opens the series total") << Script([](Books& b) {
        // The last argument marks an awarding spin. Its win goes to the series total through
        // winToSeries(), so the credit stays at 75.
        QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
        b.ledger.winToSeries();
    }) << QList<qint64>{75, 0, 25, 125, 1, 125, 0, 0, 0};
    QTest::newRow("free spins into the series, re-trigger through the award, Take Win")
        << Script([](Books& b) {
               QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
               b.ledger.winToSeries();
               QVERIFY(b.ledger.bookFreeSpin(30, false));
               QVERIFY(b.ledger.bookFreeSpin(250, true));
               // The plain free spin adds its 30 to the series at once, 125 to 155. The
               // re-trigger's 250 waits until winToSeries() makes it 405, and paying that onto the
               // 75 left gives 480.
               QCOMPARE(b.series, 155);
               b.ledger.winToSeries();
               QCOMPARE(b.ledger.paySeries(), 405);
           })
        << QList<qint64>{480, 0, 25, 405, 1, 0, 0, 0, 0};
    QTest::newRow("free spin discarded: only the series total moves back") << Script([](Books& b) {
        b.series = 50;
        // The series was set by hand, so it has to be accepted as the starting point before
        // anything is booked.
        b.ledger.rebase();
        const auto booked = b.ledger.bookFreeSpin(400, false);
        QVERIFY(booked);
        b.ledger.reverse(*booked);
    }) << QList<qint64>{100, 0, 0, 0, 0, 50, 0, 0, 0};
    QTest::newRow("gamble won twice and collected") << Script([](Books& b) {
        // The 50 grows to 100 and then 400. Collecting brings the credit from 50 to 450 but adds
        // only the gain of 350 to the total won. The amount at risk keeps its 400; the gamble's
        // open flag is what goes back to 0.
        QVERIFY(b.ledger.openGamble(50));
        QVERIFY(b.ledger.raiseRisk(2));
        QVERIFY(b.ledger.raiseRisk(4));
        QVERIFY(b.ledger.collect());
    }) << QList<qint64>{450, 0, 0, 350, 0, 0, 400, 0, 0};
    QTest::newRow("gamble lost: the stake is gone, the total won unchanged") << Script([](Books& b) {
        QVERIFY(b.ledger.openGamble(50));
        QVERIFY(b.ledger.raiseRisk(2));
        // The lost 100 stays in the risk field, but the gamble is closed, so it no longer counts
        // as the player's money.
        b.ledger.loseRisk();
    }) << QList<qint64>{50, 0, 0, 0, 0, 0, 100, 0, 0};
    QTest::newRow("close: the gamble collected and the series paid") << Script([](Books& b) {
        QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
        b.ledger.winToSeries();
        QCOMPARE(b.ledger.paySeries(), 125);
        QVERIFY(b.ledger.openGamble(125));
        QVERIFY(b.ledger.raiseRisk(2));
        // The credit is 75 after the spin, 200 with the series and 75 again with 125 staked.
        // Closing collects the doubled 250 for 325; the total won is the spin's 125 plus the
        // gamble's gain of 125.
        b.ledger.settleForClose();
    }) << QList<qint64>{325, 0, 25, 250, 1, 0, 250, 0, 0};
    QTest::newRow("close with an unpaid series") << Script([](Books& b) {
        QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
        b.ledger.winToSeries();
        // Closing pays the 125 still in the series without Take Win: 75 plus 125 is 200.
        b.ledger.settleForClose();
    }) << QList<qint64>{200, 0, 25, 125, 1, 0, 0, 0, 0};
    QTest::newRow("banknote up to the limit") << Script([](Books& b) {
        b.rec.bank = 45000;
        b.ledger.rebase();
        // The second argument is the highest credit allowed after the note, and it is inclusive:
        // 45000 plus 5000 lands on 50000 and is taken. The refused rows start one higher.
        QVERIFY(b.ledger.putIn(5000, 50000));
    }) << QList<qint64>{50000, 5000, 0, 0, 0, 0, 0, 0, 0};
    // Amounts that land exactly on the largest 32-bit value fit, and are taken.
    QTest::newRow("coin onto the 32-bit limit") << Script([](Books& b) {
        b.rec.bank = max32 - 20;
        b.ledger.rebase();
        QVERIFY(b.ledger.putIn(20));
    }) << QList<qint64>{max32, 20, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("spin win onto the 32-bit limit") << Script([](Books& b) {
        // The stake makes room before the win arrives: 5 below the limit, less 25, plus 30 lands
        // exactly on it. The total won starts 30 below and reaches its own limit too.
        b.rec.bank = max32 - 5;
        b.rec.total = max32 - 30;
        b.ledger.rebase();
        QVERIFY(b.ledger.bookPaidSpin(25, 30, false));
        b.ledger.creditSpinWin();
    }) << QList<qint64>{max32, 0, 25, max32, 1, 0, 0, 0, 0};
    QTest::newRow("series paid onto the 32-bit limit") << Script([](Books& b) {
        // The stake leaves the credit 125 below the limit, and the series of 75 plus 50 fills
        // exactly that gap.
        b.rec.bank = max32 - 100;
        b.ledger.rebase();
        QVERIFY(b.ledger.bookPaidSpin(25, 75, true));
        b.ledger.winToSeries();
        QVERIFY(b.ledger.bookFreeSpin(50, false));
        QCOMPARE(b.ledger.paySeries(), 125);
    }) << QList<qint64>{max32, 0, 25, 125, 1, 0, 0, 0, 0};
    QTest::newRow("gamble collected onto the 32-bit limit") << Script([](Books& b) {
        // Staking 50 leaves the credit 150 below the limit, which is just what three times the
        // stake needs.
        b.rec.bank = max32 - 100;
        b.ledger.rebase();
        QVERIFY(b.ledger.openGamble(50));
        QVERIFY(b.ledger.raiseRisk(3));
        QVERIFY(b.ledger.collect());
    }) << QList<qint64>{max32, 0, 0, 100, 0, 0, 150, 0, 0};
}

void TestLedger::transactions() {
    QFETCH(Script, script);
    QFETCH(QList<qint64>, after);
    Books b(100);
    script(b);
    QCOMPARE(b.fields(), after);
    QVERIFY(b.ledger.balanced());
    QCOMPARE(b.ledger.imbalances, 0);
}

// Each of these cannot be made in full, so nothing of it is made.
void TestLedger::refusedTransactionsChangeNothing_data() {
    QTest::addColumn<QList<qint64>>("start"); // bank, amountinvested, wager, total, games
    QTest::addColumn<Script>("script");

    QTest::newRow("coin: credit at the limit")
        << QList<qint64>{max32 - 10, 0, 0, 0, 0} << Script([](Books& b) { QVERIFY(!b.ledger.putIn(20)); });
    // The credit has room here; the money put in does not. A check on the bank alone would let
    // this coin through.
    QTest::newRow("coin: money put in at the limit")
        << QList<qint64>{0, max32 - 10, 0, 0, 0} << Script([](Books& b) { QVERIFY(!b.ledger.putIn(20)); });
    QTest::newRow("banknote over the limit")
        << QList<qint64>{45001, 0, 0, 0, 0}
        << Script([](Books& b) { QVERIFY(!b.ledger.putIn(5000, 50000)); });
    QTest::newRow("stake above the credit") << QList<qint64>{24, 0, 0, 0, 0} << Script([](Books& b) {
        QVERIFY(!b.ledger.canStake(25));
        QVERIFY(!b.ledger.bookPaidSpin(25, 0, false));
    });
    // The credit covers the stake, but one more game would not fit the counter, so canStake() has
    // to say no as well.
    QTest::newRow("paid spin: games at the limit")
        << QList<qint64>{1000, 0, 0, 0, max32} << Script([](Books& b) {
               QVERIFY(!b.ledger.canStake(25));
               QVERIFY(!b.ledger.bookPaidSpin(25, 0, false));
           });
    // canStake() judges only the stake and agrees. The booking also looks at the outcome: the
    // limit less 25 plus 60 is 35 too much, so not even the stake is taken.
    QTest::newRow("paid spin: its win would not fit the credit")
        << QList<qint64>{max32, 0, 0, 0, 0} << Script([](Books& b) {
               QVERIFY(b.ledger.canStake(25));
               QVERIFY(!b.ledger.bookPaidSpin(25, 60, false));
           });
    QTest::newRow("paid spin: its win would not fit the total won")
        << QList<qint64>{1000, 0, 0, max32 - 10, 0}
        << Script([](Books& b) { QVERIFY(!b.ledger.bookPaidSpin(25, 60, false)); });
    // The win would first go to the series, yet it is refused already here: 50 below the limit,
    // less 25, plus 125 is 50 too much. A series that could never be paid out is not allowed to
    // start.
    QTest::newRow("awarding spin: the series could not be paid into the credit")
        << QList<qint64>{max32 - 50, 0, 0, 0, 0}
        << Script([](Books& b) { QVERIFY(!b.ledger.bookPaidSpin(25, 125, true)); });
    QTest::newRow("free spin: the series could not be paid into the credit")
        << QList<qint64>{max32 - 50, 0, 0, 0, 0}
        << Script([](Books& b) { QVERIFY(!b.ledger.bookFreeSpin(60, false)); });
    QTest::newRow("take win: the series total cannot be paid into the credit")
        << QList<qint64>{0, 0, 0, 0, 0} << Script([](Books& b) {
               b.series = 100;
               b.rec.bank = max32 - 50;
               b.ledger.rebase();
               const auto before = b.fields();
               QVERIFY(!b.ledger.canPaySeries());
               // A refused payment returns 0 and leaves the series total in place for later.
               QCOMPARE(b.ledger.paySeries(), 0);
               QCOMPARE(b.fields(), before);
           });
    QTest::newRow("collect: the amount at risk cannot be paid into the credit")
        << QList<qint64>{100, 0, 0, 0, 0} << Script([](Books& b) {
               QVERIFY(b.ledger.openGamble(100));
               b.rec.bank = max32 - 50;
               b.ledger.rebase();
               const auto before = b.fields();
               QVERIFY(!b.ledger.canCollect());
               QVERIFY(!b.ledger.collect());
               QCOMPARE(b.fields(), before);
           });
    // The lower end of the range: -100 less the largest value falls below the smallest 32-bit
    // number.
    QTest::newRow("gamble: the stake cannot leave the credit")
        << QList<qint64>{-100, 0, 0, 0, 0} << Script([](Books& b) { QVERIFY(!b.ledger.openGamble(max32)); });
    QTest::newRow("gamble: a win that could not be collected")
        << QList<qint64>{0, 0, 0, 0, 0} << Script([](Books& b) {
               b.rec.bank = max32 - 50;
               b.ledger.rebase();
               QVERIFY(b.ledger.openGamble(100));
               const auto before = b.fields();
               // With the credit 150 below the limit, the stake of 100 can return but a doubled
               // 200 cannot. The raise is refused while the old amount can still be collected, so
               // a player never holds a win that cannot be paid.
               QVERIFY(!b.ledger.canRaiseRisk(2));
               QVERIFY(!b.ledger.raiseRisk(2));
               QCOMPARE(b.fields(), before);
               QVERIFY(b.ledger.collect());
           });
}

void TestLedger::refusedTransactionsChangeNothing() {
    QFETCH(QList<qint64>, start);
    QFETCH(Script, script);
    Books b{qint32(start[0]), qint32(start[1]), qint32(start[2]), qint32(start[3]), qint32(start[4])};
    const auto before = b.fields();
    script(b);
    // Rows that make their state first compare around the refused transaction themselves.
    if (!b.ledger.riskOpen() && b.risk == 0 && b.series == 0) QCOMPARE(b.fields(), before);
    QVERIFY(b.ledger.balanced());
    QCOMPARE(b.ledger.imbalances, 0);
}

void TestLedger::aMovementOutsideTheLedgerIsFound() {
    Books b(100);
    b.rec.bank += 20; // a coin that never went into the money put in
    QVERIFY(!b.ledger.balanced());
    // Accepts the stray 20 as the new starting point, so the next check can fail only because of
    // the total won.
    b.ledger.rebase();
    b.series = 0;
    b.rec.total += 5; // a win counted that never reached the credit
    QVERIFY(!b.ledger.balanced());
}

// Qt Test can hold these types in data columns only once they are declared as metatypes.
Q_DECLARE_METATYPE(velora::Input)
Q_DECLARE_METATYPE(velora::StateSet)
Q_DECLARE_METATYPE(velora::Verdict)

void TestLedger::gate_data() {
    using S = MachineState;
    QTest::addColumn<Input>("input");
    QTest::addColumn<StateSet>("state");
    QTest::addColumn<Verdict>("verdict");
    // Fixes the column types, so a row can give its states as a plain list. An empty list means
    // the machine is at rest.
    auto row = [](const char* name, Input i, StateSet s, Verdict v) { QTest::newRow(name) << i << s << v; };
    const Verdict act = Verdict::Act, refuse = Verdict::Refuse, defer = Verdict::Defer;

    row("a bet at rest", Input::Bet, {}, act);
    row("one spin at a time", Input::Bet, {S::SpinRunning}, refuse);
    // A running series does not stop a bet, because the launcher's press comes in as one. An
    // unpaid series total does.
    row("the launcher's press in a series", Input::Bet, {S::FreeSpins}, act);
    row("a bet with the series total unpaid", Input::Bet, {S::SeriesUnpaid}, refuse);
    row("a bet with the gamble open", Input::Bet, {S::GambleOpen}, refuse);
    row("a bet in the viewer's yields", Input::Bet, {S::ViewerEntering}, refuse);
    row("a bet under a side window", Input::Bet, {S::SideWindow}, refuse);
    row("lines in the award's pause", Input::Lines, {S::AwardPause}, refuse);
    row("lines in a series", Input::Lines, {S::FreeSpins}, refuse);
    row("a coin at rest", Input::Coin, {}, act);
    row("a coin in a card bet", Input::Coin, {S::CardBet}, refuse);
    row("the banknote with the gamble open", Input::Banknote, {S::GambleOpen}, refuse);
    row("auto on with the gamble open", Input::AutoOn, {S::GambleOpen}, refuse);
    // Autoplay can be switched off in the middle of a spin, but not while a message box is up.
    row("auto off in a spin", Input::AutoOff, {S::SpinRunning, S::Autoplay}, act);
    row("auto off under a box", Input::AutoOff, {S::MessageBox, S::Autoplay}, refuse);
    row("double up inside the spin", Input::DoubleUp, {S::SpinRunning}, refuse);
    row("double up at rest", Input::DoubleUp, {}, act);
    row("double up under autoplay", Input::DoubleUp, {S::Autoplay}, refuse);
    row("a card bet without the gamble", Input::CardBet, {}, refuse);
    row("a card bet inside a card bet", Input::CardBet, {S::GambleOpen, S::CardBet}, refuse);
    row("a card bet with the gamble open", Input::CardBet, {S::GambleOpen}, act);
    row("collect inside a card bet", Input::Collect, {S::GambleOpen, S::CardBet}, refuse);
    row("take win with the series ended", Input::TakeWin, {S::SeriesUnpaid}, act);
    // The total can be taken only after the series has ended; while free spins still run it may
    // grow.
    row("take win with the series running", Input::TakeWin, {S::SeriesUnpaid, S::FreeSpins}, refuse);
    row("take win with nothing unpaid", Input::TakeWin, {}, refuse);
    row("the viewer with the gamble open", Input::ViewerEnter, {S::GambleOpen}, refuse);
    row("the viewer in a spin", Input::ViewerEnter, {S::SpinRunning}, refuse);
    row("the viewer under autoplay", Input::ViewerEnter, {S::Autoplay}, refuse);
    row("leaving the viewer while it enters", Input::ViewerLeave, {S::ViewerOpen, S::ViewerEntering}, refuse);
    row("leaving the viewer", Input::ViewerLeave, {S::ViewerOpen}, act);
    row("a marker outside the viewer", Input::Marker, {}, act);
    row("a marker under a side window", Input::Marker, {S::SideWindow}, refuse);
    row("a marker during a close with the viewer open", Input::Marker, {S::ShuttingDown, S::ViewerOpen},
        refuse);
    row("about in a spin", Input::MenuAbout, {S::SpinRunning}, refuse);
    row("about in a series", Input::MenuAbout, {S::FreeSpins}, refuse);
    // About is open to the player during the gamble, while options and the viewer are refused in
    // that state.
    row("about with the gamble open", Input::MenuAbout, {S::GambleOpen}, act);
    row("the pay table in autoplay", Input::MenuPaytable, {S::Autoplay}, refuse);
    row("options with the gamble open", Input::MenuOptions, {S::GambleOpen}, refuse);
    row("options in a series", Input::MenuOptions, {S::FreeSpins}, refuse);
    // Deferred, not refused: the exit is remembered and happens once the spin is over. A card bet
    // is treated in the same way.
    row("exit during a spin waits", Input::MenuExit, {S::SpinRunning}, defer);
    row("exit during a card bet waits", Input::MenuExit, {S::GambleOpen, S::CardBet}, defer);
    row("exit under a side window", Input::MenuExit, {S::SideWindow}, refuse);
    row("close during a spin waits", Input::Close, {S::SpinRunning}, defer);
    row("close during a card bet waits", Input::Close, {S::CardBet}, defer);
    // Close acts under a side window although the menu's exit is refused there.
    row("close under a side window", Input::Close, {S::SideWindow}, act);
    row("close while closing", Input::Close, {S::ShuttingDown}, refuse);
    row("a key in a series", Input::Key, {S::FreeSpins}, refuse);
    row("a key under a side window", Input::Key, {S::SideWindow}, refuse);
    row("a key under a box", Input::Key, {S::MessageBox}, refuse);
    row("a display tick in a spin", Input::DisplayTick, {S::SpinRunning}, act);
    row("a display tick while closing", Input::DisplayTick, {S::ShuttingDown}, refuse);
    // The launcher must not start a second spin inside a running one; between the spins of a
    // series it may.
    row("the launcher inside a spin", Input::SpinTick, {S::SpinRunning, S::FreeSpins}, refuse);
    row("the launcher in a series", Input::SpinTick, {S::FreeSpins}, act);
    // During a seat switch the side window's controls still act, but the window itself cannot be
    // closed until the switch is done.
    row("a seat chosen during a seat switch", Input::SideControl, {S::SideWindow, S::SeatSwitch}, act);
    row("a side window's control under its box", Input::SideControl, {S::SideWindow, S::MessageBox}, refuse);
    row("a side window closed under its box", Input::SideClose, {S::SideWindow, S::MessageBox}, refuse);
    row("a side window closed in a seat switch", Input::SideClose, {S::SideWindow, S::SeatSwitch}, refuse);
    row("a side window closed", Input::SideClose, {S::SideWindow}, act);
}

void TestLedger::gate() {
    QFETCH(Input, input);
    QFETCH(StateSet, state);
    QFETCH(Verdict, verdict);
    // Compared as integers, so a failure prints both values.
    QCOMPARE(int(decide(input, state)), int(verdict));
}

// No application object is made, because the ledger and the gate are plain code without widgets or
// an event loop.
QTEST_APPLESS_MAIN(TestLedger)

#include "test_ledger.moc"
