// Table tests of the spin engine's logic: draw scoring and the wild hold, pays, bookkeeping and the big-win
// check, free-spin arithmetic, spin sounds and the reel animation plan.

#include "fakes.h"
#include "spin/bookkeeping.h"
#include "spin/evaluation.h"
#include "spin/freespins.h"
#include "spin/reelanimation.h"
#include "spin/spinsounds.h"
#include "watchdog.h"

#include <QApplication>
#include <QTest>

#include <limits>

using namespace velora;
using velora::test::ScriptedRandom;

// Feeds fixed stops, hand-set line sums and scripted random fractions into the engine's functions
// and compares the exact results. Two records carry most cases: SpinResult goes from its reset
// through reel scoring to pay evaluation, while WildHold passes from the scoring of one spin into
// the draw and animation of the next, so the order of those calls matters. Reels and lines count
// from 1, and slot 0 of their arrays is padding. The metatype declaration lets Symbol serve as a
// test data column and has to stand outside every namespace.
Q_DECLARE_METATYPE(velora::Symbol)

namespace {

// The fraction that draws `stop`.
double fractionFor(int stop) {
    // Subtracting half a stop aims at the middle of the stop's interval, away from the edges where
    // rounding could pick a neighbour. With 22 stops, stop 2 gives 1.5 / 22, which lies between
    // 1/22 and 2/22.
    return (stop - 0.5) / stopCount;
}

// Lines are collected in rising order, so expected lists must be sorted the same way. The match is
// exact: a line on which two reels have added their weights is not found under either weight
// alone.
QList<int> linesWhere(const LineArray& a, qint16 value) {
    QList<int> lines;
    for (int n = 1; n <= paylineCount; ++n)
        if (a[n] == value) lines.append(n);
    return lines;
}

// A stop of 0 leaves that reel out, which isolates what the other reels contribute. The result
// starts fresh on each call, but the hold is not cleared here, so a case that checks hold flags
// needs its own WildHold.
SpinResult scored(const ReelArray& stops, WildHold& hold) {
    SpinResult r;
    resetForDraw(r);
    for (int reel = 1; reel <= reelCount; ++reel)
        if (stops[reel]) scoreReel(r, hold, reel, stops[reel]);
    return r;
}

} // namespace

// Qt Test runs each private slot as a case. A slot whose name ends in _data runs before its
// namesake and supplies the rows, and the namesake then runs once per row. The names must
// therefore match exactly, or QFETCH finds no data. The class lives in a .cpp file, so the
// generated moc file has to be included after it.
class TestSpinCore : public QObject {
    Q_OBJECT
  private slots:
    void stopFromFraction_data();
    void stopFromFraction();
    void reelScoring();
    void wildOnReelTwoTopRow();
    void wildCellsOfReelsThreeAndFour();
    void workedExampleThreeJacks();
    void wildHoldLastsOneSpin();
    void reelsOneAndFiveAreNeverHeld();
    void discardClearsPendingHold();

    void linePays_data();
    void linePays();
    void scatterPays_data();
    void scatterPays();
    void onlyPlayedLinesPay();
    void scatterOnReelOneBreaksTheLine();

    void bigWinDraw_data();
    void bigWinDraw();
    void bigWinRule_data();
    void bigWinRule();
    void freeSpinMultiplier_data();
    void freeSpinMultiplier();
    void evaluationResets();

    void freeSpinAward_data();
    void freeSpinAward();
    void seriesRunsItsBudget();
    void retriggerOnLastSpinExtendsSeries();
    void displayTimers_data();
    void displayTimers();

    void reelStopSounds_data();
    void reelStopSounds();
    void winSizeSound_data();
    void winSizeSound();

    void animationPerSpeed_data();
    void animationPerSpeed();
    void animationFirstPassAndSettle();
    void heldReelNeverMoves();
};

// ---- draw and scoring ----

void TestSpinCore::stopFromFraction_data() {
    // The range 0 to 1 is cut into 22 equal intervals that include their lower edge: 1/22 already
    // belongs to stop 2, and 0.5, being 11/22, to stop 12. nextafter gives the closest double
    // below an edge. Values outside the range go to the nearest end, and NaN gives stop 1, so the
    // result can index a reel strip.
    QTest::addColumn<double>("f");
    QTest::addColumn<int>("stop");
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("just below 1/22") << std::nextafter(1.0 / 22, 0.0) << 1;
    QTest::newRow("1/22") << 1.0 / 22 << 2;
    QTest::newRow("one half") << 0.5 << 12;
    QTest::newRow("just below 1") << std::nextafter(1.0, 0.0) << 22;
    QTest::newRow("1 from a bad source") << 1.0 << 22;
    QTest::newRow("negative from a bad source") << -0.25 << 1;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 1;
}

void TestSpinCore::stopFromFraction() {
    QFETCH(double, f);
    QFETCH(int, stop);
    QCOMPARE(velora::stopFromFraction(f), qint16(stop));
}

void TestSpinCore::reelScoring() {
    // Reel 1 at stop 1: scatter on top, J in the middle, K at the bottom.
    WildHold hold;
    SpinResult r = scored({0, 1, 0, 0, 0, 0}, hold);
    QCOMPARE(r.scattercount, qint16(1));
    QCOMPARE(r.scattercell[1], qint16(1));
    // The resting top moves by -1875 per stop: stop 1 rests at -1875 and stop 22, further down, at
    // 22 * -1875 = -41250.
    QCOMPARE(r.reeltop[1], -1875);
    // Reel 1 has weight 8. Its three rows share out the 25 lines: 11 start in the middle row, 7 in
    // the bottom row and 7 in the top row. The last seven start on the scatter here, so they stay
    // at 0 in every symbol table.
    QCOMPARE(linesWhere(r.jackline, 8), (QList<int>{1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23}));
    QCOMPARE(linesWhere(r.kingline, 8), (QList<int>{3, 5, 7, 13, 16, 19, 25}));
    for (int s = 0; s < lineSymbolCount; ++s)
        for (int n : {2, 4, 6, 12, 14, 18, 24})
            QCOMPARE(r.lineSum(Symbol(s))[n], qint16(0));

    // Reel 1 at stop 19 shows K top and bottom: K once on every line of both tables, never twice.
    r = scored({0, 19, 0, 0, 0, 0}, hold);
    QCOMPARE(linesWhere(r.kingline, 8), (QList<int>{2, 3, 4, 5, 6, 7, 12, 13, 14, 16, 18, 19, 24, 25}));
    QCOMPARE(linesWhere(r.sunsetline, 8).size(), 11);

    // Reel 4 at stop 22: its bottom row is the flag, at the lowest resting top.
    r = scored({0, 0, 0, 0, 22, 0}, hold);
    QCOMPARE(linesWhere(r.flagline, 10), (QList<int>{3, 7, 9, 17, 18, 21, 22}));
    QCOMPARE(r.reeltop[4], -41250);

    // Every reel on a scatter: five in view.
    r = scored({0, 11, 8, 13, 6, 8}, hold);
    QCOMPARE(r.scattercount, qint16(5));
    // Each reel owns three cell numbers, and the middle row is 3 * reel - 1 on all five reels: 2,
    // 5, 8, 11 and 14.
    QCOMPARE(r.scattercell, (ReelArray{0, 2, 5, 8, 11, 14}));
}

void TestSpinCore::wildOnReelTwoTopRow() {
    WildHold hold;
    const SpinResult r = scored({0, 0, 2, 0, 0, 0}, hold);
    const QList<int> top{2, 6, 8, 15, 19, 20, 22, 24};
    // A wild stands for every line symbol, so reel 2's weight of 7 lands in each symbol table on
    // the eight lines through its top row. The separate wildline table marks the same eight lines
    // and stays 0 on the other 17.
    for (int s = 0; s < lineSymbolCount; ++s)
        for (int n : top)
            QCOMPARE(r.lineSum(Symbol(s))[n], qint16(7));
    QCOMPARE(linesWhere(r.wildline, 7), top);
    QCOMPARE(linesWhere(r.wildline, 0).size(), 25 - top.size());
    QCOMPARE(r.wildcell[2], qint16(6));
    QCOMPARE(hold.holdreel[2], qint16(1));
    QCOMPARE(r.scattercount, qint16(0));
}

void TestSpinCore::wildCellsOfReelsThreeAndFour() {
    // Cells are numbered down one reel and up the next. A higher stop shows the wild one row
    // higher, so from stop 9 to 11 the cell falls from 9 to 7 on reel 3 but climbs from 10 to 12
    // on reel 4.
    const int cells3[] = {9, 8, 7}, cells4[] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        WildHold hold;
        const qint16 stop = qint16(9 + i);
        const SpinResult r = scored({0, 0, 0, stop, stop, 0}, hold);
        QCOMPARE(r.wildcell[3], qint16(cells3[i]));
        QCOMPARE(r.wildcell[4], qint16(cells4[i]));
        QCOMPARE(hold.holdreel, (ReelArray{0, 0, 0, 1, 1, 0}));
    }
    // Reel 2's wild never sits in the bottom row, and both wilds on line 1 leave reel 3's weight.
    WildHold hold;
    SpinResult r = scored({0, 0, 1, 10, 0, 0}, hold);
    QCOMPARE(r.wildcell[2], qint16(5));
    QCOMPARE(r.wildline[1], qint16(6));
    // The symbol tables add where wildline is overwritten: 7 from reel 2 and 6 from reel 3 make
    // 13.
    QCOMPARE(r.jackline[1], qint16(13));
}

void TestSpinCore::workedExampleThreeJacks() {
    // J in the middle of reels 1 and 3, the wild in the middle of reel 2, flag and sunset on reels 4 and 5.
    WildHold hold;
    SpinResult r = scored({0, 1, 1, 5, 1, 1}, hold);
    // Reels 1, 2 and 3 weigh 8, 7 and 6, so 21 codes a symbol or wild on exactly those three
    // reels.
    QCOMPARE(r.jackline[1], qint16(21));
    QCOMPARE(r.wildline[1], qint16(7));
    QCOMPARE(r.wildcell[2], qint16(5));
    QCOMPARE(hold.holdreel[2], qint16(1));
    // The wild also feeds symbols that reel 1 does not show. Flag gets 7 + 10 from reels 2 and 4,
    // sunset 7 + 20 from reels 2 and 5. Neither sum contains reel 1's 8, so neither pays.
    QCOMPARE(r.flagline[1], qint16(17));
    QCOMPARE(r.sunsetline[1], qint16(27));
    for (int n : {4, 5, 10, 11, 12, 13, 14, 16})
        for (int s = 0; s < lineSymbolCount; ++s)
            QVERIFY(r.lineSum(Symbol(s))[n] >= 7);
    qint16 curline = 0;
    // One line at a bet of 1: three J have factor 5, so the win is 5. The single scatter on reel 1
    // adds nothing.
    evaluatePays(r, 1, 1, curline);
    QCOMPARE(r.spinwin, 5);
    QCOMPARE(r.wincount[1], qint16(3));
}

// Two flags carry a hold. holdreel means the reel is to be held on the next spin, and reelheld
// means it is held in the current one. The draw turns a pending hold into a current one, and the
// replay of the animation clears both. The same r serves all three spins, because a held reel
// keeps its stop from the draw before.
void TestSpinCore::wildHoldLastsOneSpin() {
    SpinResult r;
    WildHold hold;
    ScriptedRandom random;
    auto drawAll = [&] {
        resetForDraw(r);
        for (int reel = 1; reel <= reelCount; ++reel)
            drawReel(r, hold, reel, random);
    };
    // The callbacks are empty because what matters here is the replay's own effect on the hold
    // flags.
    auto animate = [&] {
        const ReelAnimationPlan plan = planReelAnimation(1, r.reeltop, hold);
        replayReelAnimation(
            plan, hold, [](int, qint32) {}, [](int) {}, [](int) {});
    };

    // Spin 1 lands reel 2 on its wild: the hold is pending.
    random.script = {fractionFor(3), fractionFor(2), fractionFor(4), fractionFor(1), fractionFor(5)};
    drawAll();
    QCOMPARE(random.draws, 5);
    QCOMPARE(hold.holdreel[2], qint16(1));
    QCOMPARE(hold.reelheld[2], qint16(0));
    animate();
    // Reel 2 was not held in this spin, so the replay has to leave the pending flag alone.
    // Clearing it here would lose the hold before the next draw could use it.
    QCOMPARE(hold.holdreel[2], qint16(1));

    // Spin 2 keeps reel 2 at stop 2 without reseeding or drawing; it scores the wild again.
    random.script = {fractionFor(7), fractionFor(20), fractionFor(3), fractionFor(22)};
    random.reseeds = random.draws = 0;
    drawAll();
    // Four fractions serve reels 1, 3, 4 and 5 in that order. If the held reel drew too, it would
    // take the 20 meant for reel 3 and shift every later stop.
    QCOMPARE(random.draws, 4);
    QCOMPARE(random.reseeds, 4);
    QCOMPARE(r.reelstop, (ReelArray{0, 7, 2, 20, 3, 22}));
    QCOMPARE(hold.reelheld[2], qint16(1));
    // Scoring the held wild sets the pending flag again. The replay must therefore clear it, or
    // reel 2 would stay held on every following spin.
    QCOMPARE(hold.holdreel[2], qint16(1));
    QCOMPARE(r.wildcell[2], qint16(6));
    QVERIFY(hold.anyHeld());
    animate();
    QCOMPARE(hold.holdreel[2], qint16(0));
    QCOMPARE(hold.reelheld, ReelArray{});

    // Spin 3 draws reel 2 afresh.
    random.script = {fractionFor(1), fractionFor(15), fractionFor(1), fractionFor(1), fractionFor(1)};
    drawAll();
    QCOMPARE(r.reelstop[2], qint16(15));
    QVERIFY(!hold.anyHeld());
}

void TestSpinCore::reelsOneAndFiveAreNeverHeld() {
    SpinResult r;
    WildHold hold;
    // Pending flags are forced onto reels 1 and 5 to show that the draw ignores them: both reels
    // consume a fraction and neither is marked as held.
    hold.holdreel = {1, 1, 0, 0, 0, 1};
    ScriptedRandom random;
    random.script = {fractionFor(4), fractionFor(9)};
    drawReel(r, hold, 1, random);
    drawReel(r, hold, 5, random);
    QCOMPARE(r.reelstop[1], qint16(4));
    QCOMPARE(r.reelstop[5], qint16(9));
    QCOMPARE(hold.reelheld, ReelArray{});
}

void TestSpinCore::discardClearsPendingHold() {
    SpinResult r;
    WildHold hold;
    FreeSpinSeries series;
    series.wildmultiplier = 5;
    // Stops 2, 10 and 11 put wilds on reels 2, 3 and 4, so the discarded draw leaves three holds
    // pending.
    r = scored({0, 1, 2, 10, 11, 8}, hold);
    r.spinwin = 900;
    r.wincount[3] = 4;
    QCOMPARE(hold.holdreel, (ReelArray{0, 0, 1, 1, 1, 0}));
    // Discarding undoes the win, the scatter count, the line counts and the wild multiplier
    // together with the holds. A flag left behind would freeze a reel on a stop from an outcome
    // that no longer counts.
    discardOutcome(r, hold, series);
    QCOMPARE(hold.holdreel, ReelArray{});
    QCOMPARE(r.spinwin, 0);
    QCOMPARE(r.scattercount, qint16(0));
    QCOMPARE(r.wincount, LineArray{});
    QCOMPARE(series.wildmultiplier, qint16(1));

    ScriptedRandom random;
    random.script = {fractionFor(1), fractionFor(1), fractionFor(1), fractionFor(1), fractionFor(1)};
    resetForDraw(r);
    for (int reel = 1; reel <= reelCount; ++reel)
        drawReel(r, hold, reel, random);
    // Five draws prove that no reel was kept from the discarded outcome.
    QCOMPARE(random.draws, 5);
}

// ---- pays ----

// Factors for 2..5 of a kind, written out independently of the game's table.
static const QMap<Symbol, QList<int>> payTable{
    {Symbol::TopHat, {0, 20, 40, 125}},   {Symbol::Money, {0, 300, 600, 1500}},
    {Symbol::Statue, {0, 100, 250, 800}}, {Symbol::Portrait, {0, 20, 50, 150}},
    {Symbol::Flag, {0, 100, 250, 800}},   {Symbol::Shield, {2, 10, 20, 100}},
    {Symbol::K, {0, 15, 50, 175}},        {Symbol::Q, {0, 10, 20, 100}},
    {Symbol::Sunset, {0, 50, 75, 150}},   {Symbol::J, {0, 5, 20, 100}}};

// A sum is read as a set of reels with weights 8, 7, 6, 10 and 20. Counting runs from reel 1 and
// stops at the first gap: 45 = 8 + 7 + 10 + 20 lacks reel 3 and is a pair, while 44 = 8 + 6 + 10 +
// 20 lacks reel 2 and pays nothing.
void TestSpinCore::linePays_data() {
    QTest::addColumn<Symbol>("symbol");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("count"); // 0: no pay
    // Sums coding each matching set of reels: 1-2, 1-2-4, 1-2-5, 1-2-4-5 are pairs; 1-2-3-5 is three.
    const QList<QPair<int, int>> sums{{15, 2}, {25, 2}, {35, 2}, {45, 2}, {21, 3}, {41, 3}, {31, 4},
                                      {51, 5}, {8, 0},  {14, 0}, {28, 0}, {44, 0}, {0, 0}};
    for (auto it = payTable.cbegin(); it != payTable.cend(); ++it)
        for (const auto& [sum, count] : sums) {
            // The factor list starts at two of a kind, so the index is count - 2, and a count of 0
            // must not reach it.
            const int factor = count ? it.value()[count - 2] : 0;
            // A count whose factor is 0 is expected as no win at all. Sum 15 is a pair for every
            // symbol, yet only the shield pays for it, with factor 2.
            QTest::addRow("%s sum %d", symbolName(it.key()), sum) << it.key() << sum << (factor ? count : 0);
        }
}

void TestSpinCore::linePays() {
    QFETCH(Symbol, symbol);
    QFETCH(int, sum);
    QFETCH(int, count);
    SpinResult r;
    r.lineSum(symbol)[7] = qint16(sum);
    r.winline[7] = 99; // cleared by the evaluation
    qint16 curline = 0;
    evaluatePays(r, 3, 10, curline);
    // A line win is the line bet times the factor: a shield pair at a bet of 3 gives 3 * 2 = 6.
    const int expected = count ? 3 * payTable[symbol][count - 2] : 0;
    QCOMPARE(r.spinwin, expected);
    QCOMPARE(r.winline[7], qint16(count ? 7 : 0));
    QCOMPARE(r.wincount[7], qint16(count));
    // curline serves as the loop counter over the played lines and is left one past the last: 11
    // after 10 lines.
    QCOMPARE(curline, qint16(11));
}

void TestSpinCore::scatterPays_data() {
    QTest::addColumn<int>("scatters");
    QTest::addColumn<int>("linebet");
    QTest::addColumn<int>("numlines");
    QTest::addColumn<int>("win");
    // Scatters pay on the whole stake, line bet times lines, with factors 1, 5, 10 and 20 for two
    // to five: three at 1 * 25 give 125, four at 2 * 5 give 100. They mark no winning line.
    QTest::newRow("1") << 1 << 20 << 25 << 0;
    QTest::newRow("2 is the stake") << 2 << 3 << 10 << 30;
    QTest::newRow("3") << 3 << 1 << 25 << 125;
    QTest::newRow("4") << 4 << 2 << 5 << 100;
    QTest::newRow("5 at the top stake") << 5 << 20 << 25 << 10000;
}

void TestSpinCore::scatterPays() {
    QFETCH(int, scatters);
    QFETCH(int, linebet);
    QFETCH(int, numlines);
    QFETCH(int, win);
    SpinResult r;
    r.scattercount = qint16(scatters);
    qint16 curline = 0;
    evaluatePays(r, qint16(linebet), qint16(numlines), curline);
    QCOMPARE(r.spinwin, win);
    QCOMPARE(r.winline, LineArray{});
}

void TestSpinCore::onlyPlayedLinesPay() {
    SpinResult r;
    r.moneyline[2] = 51;
    r.shieldline[1] = 15;
    qint16 curline = 0;
    evaluatePays(r, 20, 1, curline);
    QCOMPARE(r.spinwin, 40);
    QCOMPARE(r.winline[2], qint16(0));
    QCOMPARE(curline, qint16(2));
    // A line pay does not scale with the lines played.
    evaluatePays(r, 20, 25, curline);
    QCOMPARE(r.spinwin, 40 + 30000);
    QCOMPARE(r.wincount[2], qint16(5));
}

void TestSpinCore::scatterOnReelOneBreaksTheLine() {
    // Reel 1 at stop 21 puts its scatter in the bottom row, and reels 2 to 5 all show the shield sign there.
    WildHold hold;
    SpinResult r = scored({0, 21, 3, 10, 14, 21}, hold);
    QCOMPARE(r.scattercell[1], qint16(3));
    QCOMPARE(r.shieldline[3], qint16(7 + 6 + 10 + 20));
    qint16 curline = 0;
    evaluatePays(r, 1, 25, curline);
    // These seven lines start in the bottom row of reel 1. The scatter there gives them no weight
    // 8, so even 43, the other four reels together, counts as no match for any symbol.
    for (int n : {3, 5, 7, 13, 16, 19, 25}) {
        QCOMPARE(r.winline[n], qint16(0));
        for (int s = 0; s < lineSymbolCount; ++s)
            QCOMPARE(lineSumCount(r.lineSum(Symbol(s))[n]), 0);
    }
}

// ---- bookkeeping and the big-win check ----

void TestSpinCore::bigWinDraw_data() {
    QTest::addColumn<int>("machinepay");
    QTest::addColumn<double>("f");
    QTest::addColumn<int>("draw");
    // The draw is the whole part of f * machinepay, plus 1. At level 5, 0.1999 gives 0.9995 and so
    // 1, while 0.2 gives 1.0 and so 2.
    QTest::newRow("5, low") << 5 << 0.0 << 1;
    QTest::newRow("5, below a fifth") << 5 << 0.1999 << 1;
    QTest::newRow("5, a fifth") << 5 << 0.2 << 2;
    QTest::newRow("5, top") << 5 << 0.9999 << 5;
    QTest::newRow("3, a third") << 3 << 0.34 << 2;
    QTest::newRow("2, below a half") << 2 << 0.4999 << 1;
    QTest::newRow("2, a half") << 2 << 0.5 << 2;
}

void TestSpinCore::bigWinDraw() {
    QFETCH(int, machinepay);
    QFETCH(double, f);
    QFETCH(int, draw);
    QCOMPARE(velora::bigWinDraw(qint16(machinepay), f), qint16(draw));
}

void TestSpinCore::bigWinRule_data() {
    QTest::addColumn<int>("spinwin");
    QTest::addColumn<int>("stake");
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("heldReel"); // 0: none
    QTest::addColumn<bool>("stands");
    // A win stands if it is at most twice the stake, if the draw is 1, or if a reel is held in
    // this spin. With a stake of 25 the limit is 50, so 51 is the first win that depends on the
    // draw.
    QTest::newRow("twice the stake stands") << 50 << 25 << 3 << 0 << true;
    QTest::newRow("one credit more is redrawn") << 51 << 25 << 2 << 0 << false;
    QTest::newRow("one credit more, draw 1") << 51 << 25 << 1 << 0 << true;
    QTest::newRow("no win, any draw") << 0 << 500 << 5 << 0 << true;
    QTest::newRow("big win, reel 2 held") << 30000 << 1 << 4 << 2 << true;
    QTest::newRow("big win, reel 3 held") << 30000 << 1 << 4 << 3 << true;
    QTest::newRow("big win, reel 4 held") << 30000 << 1 << 4 << 4 << true;
}

void TestSpinCore::bigWinRule() {
    QFETCH(int, spinwin);
    QFETCH(int, stake);
    QFETCH(int, draw);
    QFETCH(int, heldReel);
    QFETCH(bool, stands);
    WildHold hold;
    // The flag for the current spin is set, not the pending one, as the rule looks at reels that
    // stood still in this draw.
    if (heldReel) hold.reelheld[heldReel] = 1;
    QCOMPARE(outcomeStands(qint16(draw), hold, spinwin, stake), stands);
    // Through the draw at payout level 5: the lowest fifth of fractions draws 1.
    QCOMPARE(bigWinCheck(spinwin, stake, 5, hold, draw == 1 ? 0.1 : 0.5), stands);
}

void TestSpinCore::freeSpinMultiplier_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("multiplied");
    QTest::newRow("x3") << 45 << 3 << 135;
    QTest::newRow("x1 leaves it") << 45 << 1 << 45;
    // The largest qint32 is 2147483647, so this win is 214748365. Ten times that is 2147483650,
    // three too many, and the win must stay as it was instead of overflowing.
    QTest::newRow("x10 that does not fit leaves it") << std::numeric_limits<qint32>::max() / 10 + 1 << 10
                                      << std::numeric_limits<qint32>::max() / 10 + 1;
}

void TestSpinCore::freeSpinMultiplier() {
    QFETCH(int, win);
    QFETCH(int, multiplier);
    QFETCH(int, multiplied);
    qint32 spinwin = win;
    multiplyFreeSpinWin(spinwin, qint16(multiplier));
    QCOMPARE(spinwin, multiplied);
}

void TestSpinCore::evaluationResets() {
    // Outside a series, a speed of 0 is raised to 1 and both the wild multiplier and the risk are
    // reset.
    qint16 speed = 0;
    qint32 risk = 80;
    FreeSpinSeries series;
    series.totalwin = 300;
    series.wildmultiplier = 5;
    velora::evaluationResets(speed, series, risk);
    QCOMPARE(speed, qint16(1));
    QCOMPARE(series.totalwin, 300); // money: the ledger's to move
    QCOMPARE(series.wildmultiplier, qint16(1));
    QCOMPARE(risk, 0);

    speed = 8;
    // Mode -1 means a series is running. The multiplier then has to survive from spin to spin, and
    // a speed that is already valid is kept.
    series.freespinmode = -1;
    series.totalwin = 300;
    series.wildmultiplier = 5;
    velora::evaluationResets(speed, series, risk);
    QCOMPARE(speed, qint16(8));
    QCOMPARE(series.totalwin, 300);
    QCOMPARE(series.wildmultiplier, qint16(5));
}

// ---- free spins ----

void TestSpinCore::freeSpinAward_data() {
    QTest::addColumn<int>("scatters");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("totalBefore");
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("totalAfter");
    // A first award adds one more than it announces, because the spin that wins it is later
    // counted as played: 10 announced makes a total of 11. A re-trigger adds just the announced
    // number: 11 + 10 = 21.
    QTest::newRow("3, first award") << 3 << 0 << 0 << 10 << 11;
    QTest::newRow("4, first award") << 4 << 0 << 0 << 20 << 21;
    QTest::newRow("5, first award") << 5 << 0 << 0 << 30 << 31;
    QTest::newRow("3, re-trigger") << 3 << -1 << 11 << 10 << 21;
    QTest::newRow("5, re-trigger") << 5 << -1 << 11 << 30 << 41;
}

void TestSpinCore::freeSpinAward() {
    QFETCH(int, scatters);
    QFETCH(int, mode);
    QFETCH(int, totalBefore);
    QFETCH(int, announced);
    QFETCH(int, totalAfter);
    FreeSpinSeries series;
    series.freespinmode = qint16(mode);
    series.freespinstotal = qint16(totalBefore);
    series.totalwin = 40;
    qint16 howmanyspins = 6;
    QCOMPARE(awardFreeSpins(series, howmanyspins, qint16(scatters)), qint16(announced));
    QCOMPARE(series.freespinstotal, qint16(totalAfter));
    QCOMPARE(series.totalwin, 40); // the spin's win joins it through the ledger
    // howmanyspins counts awards, not spins: it rises by one whatever the number of scatters.
    QCOMPARE(howmanyspins, qint16(7));
    QCOMPARE(series.freespinmode, qint16(mode)); // turned on by the caller after the award's yield
}

void TestSpinCore::seriesRunsItsBudget() {
    FreeSpinSeries series;
    qint16 awards = 0;
    awardFreeSpins(series, awards, 3);
    series.freespinmode = -1;
    // The awarding spin itself takes the extra place in the total of 11. It raises the played
    // count to 1 and shows no remaining number, since three scatters have just been announced.
    FreeSpinEnd end = endOfFreeSpin(series, 3);
    QVERIFY(!end.showRemaining);
    QVERIFY(!end.seriesComplete);
    QCOMPARE(series.freespinsplayed, qint16(1));

    QList<int> remaining;
    int spins = 0;
    // The played count runs from 2 to 11, so the remaining number falls from 9 to 0 and the tenth
    // spin ends the series. The limit of 100 keeps a series that fails to end from hanging the
    // test.
    do {
        ++spins;
        end = endOfFreeSpin(series, 1);
        if (end.showRemaining) remaining.append(end.remaining);
    } while (!end.seriesComplete && spins < 100);
    QCOMPARE(spins, 10);
    QCOMPARE(remaining, (QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    QCOMPARE(series.freespinmode, qint16(0));
    QCOMPARE(series.freespinsplayed, qint16(11));
}

void TestSpinCore::retriggerOnLastSpinExtendsSeries() {
    FreeSpinSeries series;
    series.freespinmode = -1;
    series.freespinstotal = 11;
    series.freespinsplayed = 10;
    qint16 awards = 0;
    // The award must come before the end-of-spin step. It lifts the total from 11 to 31, so the
    // played count of 11 no longer completes the series. In the opposite order the series would
    // already have been switched off.
    awardFreeSpins(series, awards, 4);
    const FreeSpinEnd end = endOfFreeSpin(series, 4);
    QVERIFY(!end.seriesComplete);
    QVERIFY(!end.showRemaining);
    QCOMPARE(series.freespinstotal, qint16(31));
    QCOMPARE(series.freespinsplayed, qint16(11));
    QCOMPARE(series.freespinmode, qint16(-1));
}

void TestSpinCore::displayTimers_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("played");
    QTest::addColumn<int>("wildLine");
    QTest::addColumn<int>("winLine");
    QTest::addColumn<int>("numlines");
    // Timer4 needs a wild on a played line and no free spin played yet. timerwild needs such a
    // wild and a running series, so the awarding spin starts both. tmrlineflash needs a win count
    // on a played line.
    QTest::addColumn<QList<bool>>("starts"); // Timer4, timerwild, tmrlineflash
    QTest::newRow("wild on a played line, no series")
        << 0 << 0 << 3 << 0 << 5 << QList<bool>{true, false, false};
    QTest::newRow("wild on an unplayed line") << 0 << 0 << 6 << 0 << 5 << QList<bool>{false, false, false};
    QTest::newRow("awarding spin with a wild") << -1 << 0 << 1 << 0 << 1 << QList<bool>{true, true, false};
    QTest::newRow("free spin with a wild") << -1 << 4 << 25 << 0 << 25 << QList<bool>{false, true, false};
    QTest::newRow("winning line") << 0 << 0 << 0 << 10 << 10 << QList<bool>{false, false, true};
    QTest::newRow("unplayed winning line") << 0 << 0 << 0 << 11 << 10 << QList<bool>{false, false, false};
}

void TestSpinCore::displayTimers() {
    QFETCH(int, mode);
    QFETCH(int, played);
    QFETCH(int, wildLine);
    QFETCH(int, winLine);
    QFETCH(int, numlines);
    QFETCH(QList<bool>, starts);
    SpinResult r;
    // Any nonzero entry marks a wild on the line, and its size has no bearing on the timers.
    if (wildLine) r.wildline[wildLine] = 10;
    if (winLine) r.wincount[winLine] = 2;
    FreeSpinSeries series;
    series.freespinmode = qint16(mode);
    series.freespinsplayed = qint16(played);
    qint16 curline = 0;
    const DisplayTimerStarts s = displayTimersFor(r, qint16(numlines), series, curline);
    QCOMPARE((QList<bool>{s.Timer4, s.timerwild, s.tmrlineflash}), starts);
    QCOMPARE(curline, qint16(numlines + 1));
}

// ---- sounds ----

void TestSpinCore::reelStopSounds_data() {
    QTest::addColumn<int>("reel");
    QTest::addColumn<bool>("scatter");
    QTest::addColumn<int>("scattercount");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("scatterClip");
    // The scatter clip is 118 plus the reel number. Reels 1 to 3 play it for a lone scatter, but
    // reels 4 and 5 stay quiet unless others are in view. A held reel and a running series silence
    // both sounds.
    QTest::newRow("reel 1 plain") << 1 << false << 0 << false << 0 << 116 << 0;
    QTest::newRow("reel 1 scatter alone") << 1 << true << 1 << false << 0 << 116 << 119;
    QTest::newRow("reel 2 scatter alone") << 2 << true << 1 << false << 0 << 116 << 120;
    QTest::newRow("reel 3 scatter alone") << 3 << true << 1 << false << 0 << 116 << 121;
    QTest::newRow("reel 4 scatter alone") << 4 << true << 1 << false << 0 << 116 << 0;
    QTest::newRow("reel 4 scatter and another") << 4 << true << 2 << false << 0 << 116 << 122;
    QTest::newRow("reel 5 scatter alone") << 5 << true << 1 << false << 0 << 116 << 0;
    QTest::newRow("reel 5 scatter and others") << 5 << true << 3 << false << 0 << 116 << 123;
    QTest::newRow("reel 3 held") << 3 << false << 0 << true << 0 << 0 << 0;
    QTest::newRow("free spin, reel 1 scatter") << 1 << true << 3 << false << -1 << 0 << 0;
    QTest::newRow("free spin, reel 5") << 5 << false << 0 << false << -1 << 0 << 0;
}

void TestSpinCore::reelStopSounds() {
    QFETCH(int, reel);
    QFETCH(bool, scatter);
    QFETCH(int, scattercount);
    QFETCH(bool, held);
    QFETCH(int, mode);
    QFETCH(int, stop);
    QFETCH(int, scatterClip);
    SpinResult r;
    r.scattercount = qint16(scattercount);
    if (scatter) r.scattercell[reel] = qint16(highlightCell(reel, Row::Middle));
    WildHold hold;
    if (held) hold.reelheld[reel] = 1;
    const ReelStopSounds s = velora::reelStopSounds(reel, r, hold, qint16(mode));
    QCOMPARE(s.stop, stop);
    QCOMPARE(s.scatter, scatterClip);
}

void TestSpinCore::winSizeSound_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("clip");
    // Both edges of the brackets are listed, so a limit moved by one fails. The clip numbers do
    // not rise throughout: 22 to 30 gives 104, but 31 to 40 goes back to 103. Wins of 751 and more
    // share 115, and zero or negative amounts give none.
    const QList<QPair<int, int>> edges{
        {0, 0},     {1, 101},   {5, 101},    {6, 102},     {10, 102},  {11, 103},  {21, 103},
        {22, 104},  {30, 104},  {31, 103},   {40, 103},    {41, 106},  {50, 106},  {51, 107},
        {100, 107}, {101, 108}, {120, 108},  {121, 109},   {150, 109}, {151, 110}, {200, 110},
        {201, 111}, {300, 111}, {301, 112},  {450, 112},   {451, 113}, {600, 113}, {601, 114},
        {750, 114}, {751, 115}, {1000, 115}, {30000, 115}, {-5, 0}};
    for (const auto& [win, clip] : edges)
        QTest::addRow("%d", win) << win << clip;
}

void TestSpinCore::winSizeSound() {
    QFETCH(int, win);
    QFETCH(int, clip);
    QCOMPARE(velora::winSizeSound(win), clip);
    QVERIFY(winSizeStageRuns(0, 2));
    QVERIFY(!winSizeStageRuns(0, 3));
    QVERIFY(!winSizeStageRuns(-1, 0));
}

// ---- reel animation ----

void TestSpinCore::animationPerSpeed_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("sleepMs");
    QTest::addColumn<int>("spindelay");
    // The replay sleeps once per frame, so speed 1 takes 103 * 11 = 1133 ms of sleep in total and
    // speed 4 takes 145 * 18 = 2610 ms.
    QTest::newRow("1") << 1 << 103 << 11 << 10;
    QTest::newRow("2") << 2 << 143 << 14 << 12;
    QTest::newRow("4") << 4 << 145 << 18 << 14;
    QTest::newRow("8") << 8 << 139 << 24 << 16;
    QTest::newRow("10") << 10 << 167 << 28 << 18;
    // Only an edited store gives these; they turn like speed 1.
    QTest::newRow("3") << 3 << 103 << 11 << 10;
    QTest::newRow("0") << 0 << 103 << 11 << 10;
    QTest::newRow("-7") << -7 << 103 << 11 << 10;
    QTest::newRow("32767") << 32767 << 103 << 11 << 10;
}

void TestSpinCore::animationPerSpeed() {
    QFETCH(int, speed);
    QFETCH(int, frames);
    QFETCH(int, sleepMs);
    QFETCH(int, spindelay);
    const std::array<qint32, 6> tops{0, -1875, -41250, -18750, -20625, -5625};
    WildHold hold;
    const ReelAnimationPlan plan = planReelAnimation(qint16(speed), tops, hold);
    QCOMPARE(int(plan.frames.size()), frames);
    QCOMPARE(plan.params.sleepMs, sleepMs);
    QCOMPARE(plan.params.spindelay, qint16(spindelay));

    std::array<qint32, 6> at{};
    std::array<int, 6> moves{};
    QList<int> stopped;
    int sleeps = 0;
    // The replay reports moves, sleeps and stops through the three callbacks. A stopped reel may
    // still settle from below its target, where the top is larger, but must not jump back above
    // it. The stop must be reported after the moves of its frame, as the last of these is still
    // above the target.
    replayReelAnimation(
        plan, hold,
        [&](int reel, qint32 top) {
            at[reel] = top;
            ++moves[reel];
            // Nothing moves a reel that has already come to rest.
            QVERIFY(!stopped.contains(reel) || top >= tops[reel]);
        },
        [&](int ms) {
            QCOMPARE(ms, sleepMs);
            ++sleeps;
        },
        [&](int reel) { stopped.append(reel); });
    QCOMPARE(sleeps, frames);
    QCOMPARE(stopped, (QList<int>{1, 2, 3, 4, 5}));
    // The final positions must equal the targets exactly, because the reels have to rest on the
    // stops that were scored.
    QCOMPARE(at, tops);
}

void TestSpinCore::animationFirstPassAndSettle() {
    const qint32 t = -1875 * 7;
    const std::array<qint32, 6> tops{0, t, t, t, t, t};
    const ReelAnimationPlan plan = planReelAnimation(1, tops, WildHold{});
    auto topOf = [&](int frame, int reel) {
        const AnimationFrame& f = plan.frames[frame];
        for (int i = 0; i < f.moveCount; ++i)
            if (f.moves[i].reel == reel) return f.moves[i].top;
        // A real top in this plan is negative, so 1 can safely mean that the reel does not move in
        // the frame.
        return qint32(1);
    };
    // A pass at speed 1: target - 4050, - 2650, - 1250; reel 1 is drawn 600 lower.
    QCOMPARE(topOf(0, 1), t - 4050 + 600);
    QCOMPARE(topOf(0, 2), t - 4050);
    QCOMPARE(topOf(1, 5), t - 2650);
    QCOMPARE(topOf(2, 3), t - 1250);
    // Each reel leads for 18 frames, six passes of three, so reel 1 stops in frame 17. Its last
    // position is t - 1250 + 600 = t - 650.
    QCOMPARE(plan.frames[17].reelStopped, 1);
    QCOMPARE(topOf(17, 1), t - 650);
    // Reel 2 takes the lead; reel 1 settles from target + 540 by 60 per frame.
    QCOMPARE(plan.frames[18].moveCount, 5);
    QCOMPARE(plan.frames[18].moves[0].reel, 1);
    QCOMPARE(topOf(18, 1), t + 540);
    // Ten frames bring 540 down to 0, since 540 - 9 * 60 = 0. After that reel 1 no longer appears
    // in the plan.
    QCOMPARE(topOf(27, 1), t);
    QCOMPARE(topOf(28, 1), qint32(1));
    QCOMPARE(topOf(18, 2), t - 4050 + 600);
    // Reel 5 settles alone over thirteen frames, from target + 600 to the target.
    for (int i = 0; i < 13; ++i) {
        // Five leads of 18 frames end at frame 90. The thirteen settling frames, 90 to 102,
        // complete the 103 of speed 1.
        const AnimationFrame& f = plan.frames[90 + i];
        QCOMPARE(f.moveCount, 1);
        QCOMPARE(topOf(90 + i, 5), t + 600 - 50 * i);
    }
}

void TestSpinCore::heldReelNeverMoves() {
    WildHold hold;
    hold.holdreel[3] = 1;
    hold.reelheld[3] = 1;
    hold.holdreel[4] = 1; // pending for the next spin, not held in this one
    const std::array<qint32, 6> tops{0, -1875, -3750, -18750, -20625, -5625};
    const ReelAnimationPlan plan = planReelAnimation(4, tops, hold);
    // The plan has as many frames as speed 4 gives without a hold, so a held reel does not shorten
    // the spin.
    QCOMPARE(int(plan.frames.size()), 145);
    int firstSleepHold = -1;
    std::array<qint32, 6> at{};
    QList<int> stopped;
    replayReelAnimation(
        plan, hold, [&](int reel, qint32 top) { at[reel] = top; },
        [&](int) {
            if (firstSleepHold < 0) firstSleepHold = hold.holdreel[3];
        },
        [&](int reel) { stopped.append(reel); });
    // The target of reel 3 is -18750, so a 0 here shows that no move was reported for it.
    QCOMPARE(at[3], 0);
    // The pending flag of the held reel is already cleared when the first frame sleeps. The flag
    // of reel 4 is left for the next draw.
    QCOMPARE(firstSleepHold, 0);
    QCOMPARE(hold.holdreel, (ReelArray{0, 0, 0, 0, 1, 0}));
    QCOMPARE(hold.reelheld, ReelArray{});
    // The held reel still reports its stop in turn, so callers get five stops in order whatever is
    // held.
    QCOMPARE(stopped, (QList<int>{1, 2, 3, 4, 5}));
    // The held reel is silent when its passes end.
    WildHold during;
    // A fresh hold is needed because the replay has cleared reelheld in the first one.
    during.reelheld[3] = 1;
    QCOMPARE(velora::reelStopSounds(3, SpinResult{}, during, 0).stop, 0);
}

VELORA_TEST_MAIN(TestSpinCore)
#include "test_spin_core.moc"
