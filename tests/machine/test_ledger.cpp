// The seat's ledger: each transaction moves every field it touches or none, and the books balance after it.
#include "game/ledger.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace velora;

namespace {
constexpr qint32 max32 = std::numeric_limits<qint32>::max();

struct Books {
    PlayerRecord rec;
    qint32 series = 0;
    qint32 risk = 0;
    Ledger ledger{rec, series, risk};

    Books(qint32 bank, qint32 invested = 0, qint32 wager = 0, qint32 total = 0, qint32 games = 0) {
        rec.bank = bank;
        rec.amountinvested = invested;
        rec.wager = wager;
        rec.total = total;
        rec.games = games;
        ledger.rebase();
    }
    QList<qint64> fields() const {
        return {rec.bank, rec.amountinvested, rec.wager, rec.total, rec.games, series, risk,
                ledger.pendingWin(), ledger.riskOpen()};
    }
};
} // namespace

class TestLedger : public QObject {
    Q_OBJECT
  private slots:
    void transactions_data();
    void transactions();
    void refusedTransactionsChangeNothing_data();
    void refusedTransactionsChangeNothing();
    void aMovementOutsideTheLedgerIsFound();
};

using Script = std::function<void(Books&)>;
Q_DECLARE_METATYPE(Script)

// bank, amountinvested, wager, total, games, series total, amount at risk, win in flight, gamble open
void TestLedger::transactions_data() {
    QTest::addColumn<Script>("script");
    QTest::addColumn<QList<qint64>>("after");

    QTest::newRow("coin") << Script([](Books& b) { QVERIFY(b.ledger.putIn(20)); })
                          << QList<qint64>{120, 20, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("paid spin, win credited at its end") << Script([](Books& b) {
        QVERIFY(b.ledger.bookPaidSpin(25, 60, false));
        QCOMPARE(b.rec.bank, 75);
        b.ledger.creditSpinWin();
    }) << QList<qint64>{135, 0, 25, 60, 1, 0, 0, 0, 0};
    QTest::newRow("discarded outcome reversed, the one that stands booked once") << Script([](Books& b) {
        const auto first = b.ledger.bookPaidSpin(25, 600, false);
        QVERIFY(first);
        b.ledger.reverse(*first);
        QVERIFY(b.ledger.bookPaidSpin(25, 10, false));
        b.ledger.creditSpinWin();
    }) << QList<qint64>{85, 0, 25, 10, 1, 0, 0, 0, 0};
    QTest::newRow("awarding spin: its win opens the series total") << Script([](Books& b) {
        QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
        b.ledger.winToSeries();
    }) << QList<qint64>{75, 0, 25, 125, 1, 125, 0, 0, 0};
    QTest::newRow("free spins into the series, re-trigger through the award, Take Win") << Script([](Books& b) {
        QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
        b.ledger.winToSeries();
        QVERIFY(b.ledger.bookFreeSpin(30, false));
        QVERIFY(b.ledger.bookFreeSpin(250, true));
        QCOMPARE(b.series, 155);
        b.ledger.winToSeries();
        QCOMPARE(b.ledger.paySeries(), 405);
    }) << QList<qint64>{480, 0, 25, 405, 1, 0, 0, 0, 0};
    QTest::newRow("free spin discarded: only the series total moves back") << Script([](Books& b) {
        b.series = 50;
        b.ledger.rebase();
        const auto booked = b.ledger.bookFreeSpin(400, false);
        QVERIFY(booked);
        b.ledger.reverse(*booked);
    }) << QList<qint64>{100, 0, 0, 0, 0, 50, 0, 0, 0};
    QTest::newRow("gamble won twice and collected") << Script([](Books& b) {
        QVERIFY(b.ledger.openGamble(50));
        QVERIFY(b.ledger.raiseRisk(2));
        QVERIFY(b.ledger.raiseRisk(4));
        QVERIFY(b.ledger.collect());
    }) << QList<qint64>{450, 0, 0, 350, 0, 0, 400, 0, 0};
    QTest::newRow("gamble lost: the stake is gone, the total won unchanged") << Script([](Books& b) {
        QVERIFY(b.ledger.openGamble(50));
        QVERIFY(b.ledger.raiseRisk(2));
        b.ledger.loseRisk();
    }) << QList<qint64>{50, 0, 0, 0, 0, 0, 100, 0, 0};
    QTest::newRow("close: the gamble collected and the series paid") << Script([](Books& b) {
        QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
        b.ledger.winToSeries();
        QCOMPARE(b.ledger.paySeries(), 125);
        QVERIFY(b.ledger.openGamble(125));
        QVERIFY(b.ledger.raiseRisk(2));
        b.ledger.settleForClose();
    }) << QList<qint64>{325, 0, 25, 250, 1, 0, 250, 0, 0};
    QTest::newRow("close with an unpaid series") << Script([](Books& b) {
        QVERIFY(b.ledger.bookPaidSpin(25, 125, true));
        b.ledger.winToSeries();
        b.ledger.settleForClose();
    }) << QList<qint64>{200, 0, 25, 125, 1, 0, 0, 0, 0};
    QTest::newRow("banknote up to the limit") << Script([](Books& b) {
        b.rec.bank = 45000;
        b.ledger.rebase();
        QVERIFY(b.ledger.putIn(5000, 50000));
    }) << QList<qint64>{50000, 5000, 0, 0, 0, 0, 0, 0, 0};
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

    QTest::newRow("coin: credit at the limit") << QList<qint64>{max32 - 10, 0, 0, 0, 0}
                                               << Script([](Books& b) { QVERIFY(!b.ledger.putIn(20)); });
    QTest::newRow("coin: money put in at the limit") << QList<qint64>{0, max32 - 10, 0, 0, 0}
                                                     << Script([](Books& b) { QVERIFY(!b.ledger.putIn(20)); });
    QTest::newRow("banknote over the limit") << QList<qint64>{45001, 0, 0, 0, 0}
                                             << Script([](Books& b) { QVERIFY(!b.ledger.putIn(5000, 50000)); });
    QTest::newRow("stake above the credit") << QList<qint64>{24, 0, 0, 0, 0} << Script([](Books& b) {
        QVERIFY(!b.ledger.canStake(25));
        QVERIFY(!b.ledger.bookPaidSpin(25, 0, false));
    });
    QTest::newRow("paid spin: games at the limit")
        << QList<qint64>{1000, 0, 0, 0, max32} << Script([](Books& b) {
               QVERIFY(!b.ledger.canStake(25));
               QVERIFY(!b.ledger.bookPaidSpin(25, 0, false));
           });
    QTest::newRow("paid spin: its win would not fit the credit")
        << QList<qint64>{max32, 0, 0, 0, 0} << Script([](Books& b) {
               QVERIFY(b.ledger.canStake(25));
               QVERIFY(!b.ledger.bookPaidSpin(25, 60, false));
           });
    QTest::newRow("paid spin: its win would not fit the total won")
        << QList<qint64>{1000, 0, 0, max32 - 10, 0}
        << Script([](Books& b) { QVERIFY(!b.ledger.bookPaidSpin(25, 60, false)); });
    QTest::newRow("awarding spin: the series could not be paid into the credit")
        << QList<qint64>{max32 - 50, 0, 0, 0, 0}
        << Script([](Books& b) { QVERIFY(!b.ledger.bookPaidSpin(25, 125, true)); });
    QTest::newRow("free spin: the series could not be paid into the credit")
        << QList<qint64>{max32 - 50, 0, 0, 0, 0}
        << Script([](Books& b) { QVERIFY(!b.ledger.bookFreeSpin(60, false)); });
    QTest::newRow("gamble: the stake cannot leave the credit")
        << QList<qint64>{-100, 0, 0, 0, 0} << Script([](Books& b) { QVERIFY(!b.ledger.openGamble(max32)); });
    QTest::newRow("gamble: a win that could not be collected") << QList<qint64>{0, 0, 0, 0, 0}
                                                               << Script([](Books& b) {
                                                                      b.rec.bank = max32 - 50;
                                                                      b.ledger.rebase();
                                                                      QVERIFY(b.ledger.openGamble(100));
                                                                      const auto before = b.fields();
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
    // The gamble's row opens the gamble first and compares around the refused bet itself.
    if (!b.ledger.riskOpen() && b.risk == 0) QCOMPARE(b.fields(), before);
    QVERIFY(b.ledger.balanced());
    QCOMPARE(b.ledger.imbalances, 0);
}

void TestLedger::aMovementOutsideTheLedgerIsFound() {
    Books b(100);
    b.rec.bank += 20; // a coin that never went into the money put in
    QVERIFY(!b.ledger.balanced());
    b.ledger.rebase();
    b.series = 0;
    b.rec.total += 5; // a win counted that never reached the credit
    QVERIFY(!b.ledger.balanced());
}

QTEST_APPLESS_MAIN(TestLedger)
#include "test_ledger.moc"
