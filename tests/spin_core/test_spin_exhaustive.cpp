// Every one of the 22^5 stop combinations: the line-sum scoring and pay stage of a spin against a plain
// left-to-right count with wild substitution, and the shared-prefix evaluation against both.

#include "handcount.h"
#include "spin/allstops.h"
#include "spin/evaluation.h"
#include "watchdog.h"

#include <QApplication>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// Reels are read from slots 1 to 5; slot 0 is left out of the text.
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
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row.
    void sharedPrefixMatchesSpinPath_data();
    void sharedPrefixMatchesSpinPath();
};

void TestSpinExhaustive::everyCombinationAtTwentyFiveLines() {
    const AllStops all(1, 25);
    SpinResult result;
    WildHold hold;
    qint64 combinations = 0, threeScatters = 0, aboveTwiceStake = 0, totalWin = 0, mismatches = 0;
    QString firstMismatch;
    // One result and one hold serve all the calls and are not reset here, so anything a spin
    // wrongly left behind for the next would show up as a mismatch.
    all.forEach([&](const ReelArray& stops, qint32 fastWin, qint16 fastScatters) {
        ++combinations;
        const qint32 win = scoreStops(result, hold, stops, 1, 25);
        const Counted hand = countByHand(stops, 1, 25);
        bool same = win == hand.win && result.scattercount == hand.scatters && fastWin == win &&
                    fastScatters == result.scattercount;
        // A line with a run must carry its own number in winline, and a line without one must
        // carry 0. The loop ends at the first line that differs.
        for (int n = 1; n <= paylineCount && same; ++n)
            same = result.wincount[n] == hand.run[n] && result.winline[n] == (hand.run[n] ? n : 0);
        // The counter moves only when a combination differs, and its old value of 0 lets just the
        // first one write the text. The text holds totals only, so equal figures in it mean that a
        // single line's run or number differed.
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
        // Strictly more than twice the stake of 25: a win of 50 is not counted, 51 is.
        aboveTwiceStake += hand.win > 2 * 25;
        totalWin += win;
    });
    // Checked after the walk, because a failing QVERIFY2 inside the lambda would return from the
    // lambda alone and the walk would go on.
    QVERIFY2(mismatches == 0,
             qPrintable(QString("%1 mismatches; first %2").arg(mismatches).arg(firstMismatch)));
    QCOMPARE(combinations, qint64(5153632));
    QCOMPARE(threeScatters, qint64(163890));
    QCOMPARE(aboveTwiceStake, qint64(492412));
    QCOMPARE(totalWin, qint64(114203774));

    const StopCombinationTotals t = all.totals();
    QCOMPARE(t.outcomes, combinations);
    QCOMPARE(t.totalWin, totalWin);
    // Each combination stakes 25 lines at 1 credit, 128840800 in all.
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
        // Combinations 0, 13, 26 and so on are scored; the rest only advance the index.
        if (index++ % 13) return;
        ++checked;
        const qint32 win = scoreStops(result, hold, stops, qint16(linebet), qint16(numlines));
        if ((win != fastWin || result.scattercount != fastScatters) && mismatches++ == 0)
            firstMismatch = QString("%1: %2 against %3").arg(describe(stops)).arg(fastWin).arg(win);
    });
    QVERIFY2(mismatches == 0,
             qPrintable(QString("%1 mismatches; first %2").arg(mismatches).arg(firstMismatch)));
    // Without this a walk that visited little or nothing would pass with no mismatches. The full
    // walk gives 5153632 / 13, rounded up to 396434.
    QVERIFY(checked > 390000);
}

VELORA_TEST_MAIN(TestSpinExhaustive)
#include "test_spin_exhaustive.moc"
