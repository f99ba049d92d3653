// Every one of the 22^5 stop combinations: the line-sum scoring and pay stage of a spin against a plain
// left-to-right count with wild substitution, and the shared-prefix evaluation against both.

#include "spin/allstops.h"
#include "spin/evaluation.h"
#include "watchdog.h"

#include <QApplication>
#include <QTest>

using namespace velora;

namespace {

// Pays for 2..5 of a kind by symbol (J, Q, K, shield, flag, top-hat, sunset, money, portrait, statue).
constexpr int pays[lineSymbolCount][4] = {
    {0, 5, 20, 100},  {0, 10, 20, 100}, {0, 15, 50, 175},    {2, 10, 20, 100}, {0, 100, 250, 800},
    {0, 20, 40, 125}, {0, 50, 75, 150}, {0, 300, 600, 1500}, {0, 20, 50, 150}, {0, 100, 250, 800}};
constexpr int scatterPays[6] = {0, 0, 1, 5, 10, 20};

struct Counted {
    qint32 win = 0;
    int scatters = 0;
    std::array<int, paylineCount + 1> run{}; // matching symbols on a paying line, else 0
};

// What a player reads off the reels: follow each played line from the left while the symbol repeats or the
// wild stands in for it; count the scatters anywhere in view.
Counted countByHand(const ReelArray& stops, int linebet, int numlines) {
    Symbol view[reelCount + 1][3];
    Counted c;
    for (int r = 1; r <= reelCount; ++r)
        for (int row = 0; row < 3; ++row) {
            view[r][row] = stripSymbol(r, stops[r] + row);
            c.scatters += view[r][row] == Symbol::Mountain;
        }
    for (int n = 1; n <= numlines; ++n) {
        const Symbol first = view[1][int(paylineRow(n, 1))];
        if (first == Symbol::Mountain || first == Symbol::Eagle) continue;
        int run = 1;
        while (run < reelCount) {
            const Symbol next = view[run + 1][int(paylineRow(n, run + 1))];
            if (next != first && next != Symbol::Eagle) break;
            ++run;
        }
        if (run >= 2 && pays[int(first)][run - 2] > 0) {
            c.win += linebet * pays[int(first)][run - 2];
            c.run[n] = run;
        }
    }
    c.win += linebet * numlines * scatterPays[c.scatters];
    return c;
}

QString describe(const ReelArray& stops) {
    return QString("stops %1 %2 %3 %4 %5")
        .arg(stops[1])
        .arg(stops[2])
        .arg(stops[3])
        .arg(stops[4])
        .arg(stops[5]);
}

} // namespace

class TestSpinExhaustive : public QObject {
    Q_OBJECT
  private slots:
    void everyCombinationAtTwentyFiveLines();
    void sharedPrefixMatchesSpinPath_data();
    void sharedPrefixMatchesSpinPath();
};

void TestSpinExhaustive::everyCombinationAtTwentyFiveLines() {
    const AllStops all(1, 25);
    SpinResult result;
    WildHold hold;
    qint64 combinations = 0, threeScatters = 0, aboveTwiceStake = 0, totalWin = 0, mismatches = 0;
    QString firstMismatch;
    all.forEach([&](const ReelArray& stops, qint32 fastWin, qint16 fastScatters) {
        ++combinations;
        const qint32 win = scoreStops(result, hold, stops, 1, 25);
        const Counted hand = countByHand(stops, 1, 25);
        bool same = win == hand.win && result.scattercount == hand.scatters && fastWin == win &&
                    fastScatters == result.scattercount;
        for (int n = 1; n <= paylineCount && same; ++n)
            same = result.wincount[n] == hand.run[n] && result.winline[n] == (hand.run[n] ? n : 0);
        if (!same && mismatches++ == 0)
            firstMismatch = QString("%1: spin path %2 (%3 scatters), by hand %4 (%5), shared prefix %6 (%7)")
                                .arg(describe(stops))
                                .arg(win)
                                .arg(result.scattercount)
                                .arg(hand.win)
                                .arg(hand.scatters)
                                .arg(fastWin)
                                .arg(fastScatters);
        threeScatters += hand.scatters >= 3;
        aboveTwiceStake += hand.win > 2 * 25;
        totalWin += win;
    });
    QVERIFY2(mismatches == 0,
             qPrintable(QString("%1 mismatches; first %2").arg(mismatches).arg(firstMismatch)));
    QCOMPARE(combinations, qint64(5153632));
    QCOMPARE(threeScatters, qint64(163890));
    QCOMPARE(aboveTwiceStake, qint64(492412));
    QCOMPARE(totalWin, qint64(114203774));

    const StopCombinationTotals t = all.totals();
    QCOMPARE(t.outcomes, combinations);
    QCOMPARE(t.totalWin, totalWin);
    QCOMPARE(t.staked, combinations * 25);
    QCOMPARE(t.scattersThreeOrMore, threeScatters);
    QCOMPARE(t.aboveTwiceStake, aboveTwiceStake);
}

void TestSpinExhaustive::sharedPrefixMatchesSpinPath_data() {
    QTest::addColumn<int>("linebet");
    QTest::addColumn<int>("numlines");
    QTest::newRow("1 x 1") << 1 << 1;
    QTest::newRow("2 x 5") << 2 << 5;
    QTest::newRow("3 x 10") << 3 << 10;
    QTest::newRow("5 x 15") << 5 << 15;
    QTest::newRow("20 x 25") << 20 << 25;
}

void TestSpinExhaustive::sharedPrefixMatchesSpinPath() {
    QFETCH(int, linebet);
    QFETCH(int, numlines);
    const AllStops all{qint16(linebet), qint16(numlines)};
    SpinResult result;
    WildHold hold;
    qint64 index = 0, checked = 0, mismatches = 0;
    QString firstMismatch;
    // Every 13th combination: the stride is prime to 22, so every reel position of every reel is sampled.
    all.forEach([&](const ReelArray& stops, qint32 fastWin, qint16 fastScatters) {
        if (index++ % 13) return;
        ++checked;
        const qint32 win = scoreStops(result, hold, stops, qint16(linebet), qint16(numlines));
        if ((win != fastWin || result.scattercount != fastScatters) && mismatches++ == 0)
            firstMismatch = QString("%1: %2 against %3").arg(describe(stops)).arg(fastWin).arg(win);
    });
    QVERIFY2(mismatches == 0,
             qPrintable(QString("%1 mismatches; first %2").arg(mismatches).arg(firstMismatch)));
    QVERIFY(checked > 390000);
}

VELORA_TEST_MAIN(TestSpinExhaustive)
#include "test_spin_exhaustive.moc"
