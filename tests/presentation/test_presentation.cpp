// The win presentation: winning lines, symbol animations, the multiplier, the count-up and hold, the next
// free spin and Take Win, driven tick by tick.
#include "game/money.h"
#include "gamefixture.h"
#include "presentation/paylinedrawings.h"
#include "presentation/presentationlogic.h"
#include "watchdog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// Fraction that draws `stop` (1..22) on a reel.
double stopFraction(int stop) {
    // Each of the 22 stops owns a slice 1/22 wide, about 0.045. The 0.01 moves the fraction off
    // the slice's lower edge, where rounding could pick the stop before. Stop 9 gives 8/22 + 0.01
    // = 0.3736, and 22 times that is 8.22, well inside the ninth slice.
    return (stop - 1) / 22.0 + 0.01;
}

// Runs the tick of every running timer once, in a fixed order, as time passing would.
bool tickAll(Vel& v) {
    bool any = false;
    // The handlers are called directly, without the event loop, so the timers' intervals play no
    // part and a series runs as fast as the loop that calls this.
    const std::pair<QTimer*, void (Vel::*)()> order[] = {
        {&v.timers.tmrlineflash, &Vel::tmrlineflash_Timer},
        {&v.timers.Timerscatters, &Vel::Timerscatters_Timer},
        {&v.timers.Timer4, &Vel::Timer4_Timer},
        {&v.timers.timerwild, &Vel::timerwild_Timer},
        {&v.timers.Timerwincounter, &Vel::Timerwincounter_Timer},
        {&v.timers.Timerrespin, &Vel::Timerrespin_Timer},
        {&v.timers.tmrautospin, &Vel::tmrautospin_Timer}};
    // Activity is looked up when the loop reaches a timer, not beforehand. A timer started by an
    // earlier handler ticks in the same pass, as Timerrespin does when Timerwincounter ends its
    // hold, and one stopped by an earlier handler is skipped.
    for (auto [timer, handler] : order) {
        if (timer->isActive()) {
            any = true;
            (v.*handler)();
        }
    }
    return any;
}

struct LineTick {
    int line;
    bool on;
};

} // namespace

// Each test builds its own GameFixture and sets the game's fields by hand, then calls the timer
// handlers itself, so the number of ticks is exact and no state passes from one test to the next.
// The whole-series tests start from a real button press instead and use tickAll to let the timers
// work together.
class TestPresentation : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this once before the first test, so the pictures are loaded by the time a
    // fixture starts the game.
    void initTestCase() { art::load(); }
    void countUpSteps_data();
    void countUpSteps();
    void countUpReachesTheWin_data();
    void countUpReachesTheWin();
    void countUpWithNothingToAddShowsTheWin();
    void winningLineSequences_data();
    void winningLineSequences();
    void winningLineDrawsSegmentsAndHidesMarkers();
    void wildCellStaysLit();
    void displayStopsWithoutWinningLine();
    void clockSaturates();
    void scatterAnimation();
    void wildAnimationLeavesVisibility();
    void multiplierDraw_data();
    void multiplierDraw();
    void multiplierNeedsMatchedWild_data();
    void multiplierNeedsMatchedWild();
    void badgeFrames();
    void holdThenLaunch();
    void launcherWaitsForTheClock();
    void takeWinManual();
    void takeWinUnderAutoplay();
    void wholeSeriesPaysOnce();
    void wholeSeriesUnderAutoplayGoesOn();
    void closeDuringSeriesPaysTheTotal();
    void lineColourIsConverted();
    void afterASpinTheLowestWinningLineStartsDark();
};

void TestPresentation::countUpSteps_data() {
    QTest::addColumn<int>("reached");
    QTest::addColumn<int>("step");
    // Pairs of amount reached and next step, taken at both edges of each band, so a bound moved by
    // one fails. The steps do not rise throughout: 301 to 450 goes by 80, but 451 to 600 by 60.
    // Zero and negative amounts give no step.
    const int rows[][2] = {{0, 0},     {-5, 0},     {1, 5},      {100, 5},    {101, 10},  {120, 10},
                           {121, 15},  {150, 15},   {151, 40},   {200, 40},   {201, 50},  {300, 50},
                           {301, 80},  {450, 80},   {451, 60},   {600, 60},   {601, 100}, {700, 100},
                           {701, 150}, {1000, 150}, {1001, 200}, {1500, 200}, {1501, 500}};
    for (auto& r : rows)
        QTest::addRow("%d", r[0]) << r[0] << r[1];
}

void TestPresentation::countUpSteps() {
    QFETCH(int, reached);
    QFETCH(int, step);
    QCOMPARE(int(countUpStep(reached)), step);
}

void TestPresentation::countUpReachesTheWin_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("winroll");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<int>>("lastShown"); // the amounts shown before the final tick, the last few
    // The count shows 1, then goes by 5 up to 101, which takes 21 ticks. Then come 111, 121, 136,
    // 151, 191 and 231, each step chosen from the amount just shown. The next step of 50 would
    // reach 281, past 250, so tick 28 shows the win itself and ends the count.
    QTest::newRow("250 counted") << 250 << 1 << 28 << QList<int>{136, 151, 191, 231};
    QTest::newRow("1000 counted") << 1000 << 1 << 36 << QList<int>{551, 611, 711, 861};
    QTest::newRow("5 counted") << 5 << 1 << 2 << QList<int>{1};
    // With winroll 0 the first tick already shows the whole win, so no amount is seen before it.
    QTest::newRow("250 at once") << 250 << 0 << 1 << QList<int>{};
}

void TestPresentation::countUpReachesTheWin() {
    QFETCH(int, win);
    QFETCH(int, winroll);
    QFETCH(int, ticks);
    QFETCH(QList<int>, lastShown);
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}, {"winroll", QString::number(winroll)}});
    v.spin.spinwin = win;
    v.countedwin = 0;
    v.countstep = 1;
    // A caption the game would not write itself, so a credit shown too early is noticed at the
    // tick that wrote it.
    v.meters.PANELBANK->setCaption("stale");
    v.timers.Timerwincounter.start();
    QList<int> shown;
    int n = 0;
    // The bound of 100 turns a count that never ends into a failed comparison of ticks instead of
    // a test that hangs.
    while (v.timers.Timerwincounter.isActive() && n < 100) {
        v.Timerwincounter_Timer();
        ++n;
        // The final tick stops the timer, so its amount is left out of the list and checked on its
        // own after the loop.
        if (v.timers.Timerwincounter.isActive()) {
            shown << v.meters.LABWIN->caption().toInt();
            QCOMPARE(v.meters.PANELBANK->caption(), QString("stale")); // the credit waits for the end
        }
    }
    QCOMPARE(n, ticks);
    QCOMPARE(v.meters.LABWIN->caption(), QString::number(win));
    QCOMPARE(v.meters.lblwin->caption(), dollarForm(win));
    // The bank stays at 1000 because spinwin was set by hand and never paid in: the count only
    // displays the credit, it does not add to it.
    QCOMPARE(v.meters.PANELBANK->caption(), QString("1000"));
    // The counter must be back at zero, or the next win would start counting from this one's end.
    QCOMPARE(v.countedwin, qint32(0));
    QVERIFY(shown.size() >= lastShown.size());
    QCOMPARE(shown.mid(shown.size() - lastShown.size()), lastShown);
    if (win == 250 && winroll == 1) QCOMPARE(shown.mid(0, 3), (QList<int>{1, 6, 11}));
}

void TestPresentation::countUpWithNothingToAddShowsTheWin() {
    GameFixture f;
    Vel& v = f.start({{"bank", "700"}, {"winroll", "1"}});
    v.spin.spinwin = 40;
    v.countedwin = 0;
    // Zero is a trap for the count: countUpStep(0) is 0 too, so a count at 0 with a step of 0
    // could not move by itself. The tick has to finish at once with the full win, although winroll
    // asks for counting.
    v.countstep = 0; // as Take Win leaves it at the end of an autoplay series
    v.timers.Timerwincounter.start();
    v.Timerwincounter_Timer();
    QVERIFY(!v.timers.Timerwincounter.isActive());
    QCOMPARE(v.meters.LABWIN->caption(), QString("40"));
    QCOMPARE(v.meters.PANELBANK->caption(), QString("700"));
}

void TestPresentation::winningLineSequences_data() {
    QTest::addColumn<QList<int>>("won");
    QTest::addColumn<QList<int>>("lines"); // line of each tick
    QTest::addColumn<QList<int>>("on");    // phase of each tick
    // The lowest line opens with two dark ticks. After that each line gets a lit tick and then a
    // dark one before the next takes over, and the order wraps round: 3 dark, 3 dark, 7 lit, 7
    // dark, 3 lit, 3 dark, 7 lit.
    QTest::newRow("3 and 7") << QList<int>{3, 7} << QList<int>{3, 3, 7, 7, 3, 3, 7}
                             << QList<int>{0, 0, 1, 0, 1, 0, 1};
    QTest::newRow("only 5") << QList<int>{5} << QList<int>{5, 5, 5, 5, 5} << QList<int>{0, 0, 1, 0, 1};
    QTest::newRow("1, 2 and 25") << QList<int>{1, 2, 25} << QList<int>{1, 1, 2, 2, 25, 25, 1, 1, 2}
                                 << QList<int>{0, 0, 1, 0, 1, 0, 1, 0, 1};
}

void TestPresentation::winningLineSequences() {
    QFETCH(QList<int>, won);
    QFETCH(QList<int>, lines);
    QFETCH(QList<int>, on);
    GameFixture f;
    Vel& v = f.start();
    for (int n : won) {
        v.spin.winline[n] = qint16(n);
        v.spin.wincount[n] = 3;
    }
    // One past the last line makes the search wrap to the lowest winning line, and a nonzero phase
    // makes the first tick a dark one. A finished spin leaves the display in this state.
    v.curline = qint16(v.numlines + 1);
    v.mod.blinkphase = 27;
    v.timers.tmrlineflash.start();
    for (int i = 0; i < lines.size(); ++i) {
        v.tmrlineflash_Timer();
        QCOMPARE(int(v.curline), lines[i]);
        QCOMPARE(int(v.mod.blinkphase != 0), on[i]);
        QCOMPARE(v.markers.Lineflash[1].Visible, on[i] == 1);
        QCOMPARE(v.markers.lin[lines[i]]->isHidden(), on[i] == 1);
        if (lines[i] == 1) QCOMPARE(v.markers.lin[26]->isHidden(), on[i] == 1);
    }
    // Each tick waits exactly once, for 150, whether it shows the line or hides it.
    QCOMPARE(f.fakes.pacer.sleeps, QList<int>(lines.size(), 150));
}

void TestPresentation::winningLineDrawsSegmentsAndHidesMarkers() {
    GameFixture f;
    Vel& v = f.start();
    v.spin.winline[14] = 14;
    v.spin.wincount[14] = 3;
    v.curline = 14;
    v.flashstep = 1;
    v.mod.blinkphase = 0;
    const PaylineDrawing& d = paylineDrawing(14);
    // The checks below depend on this count: the loop walks all the segments, and the sixth one's
    // position is also compared with a fixed number.
    QCOMPARE(d.count, 6);
    // The segments must hold the line's coordinates and colour in the dark phase too, so only
    // Visible differs between the phases. The segment table counts from 0 and Lineflash from 1,
    // hence the i - 1.
    auto lineShown = [&](bool on) {
        for (int i = 1; i <= d.count; ++i) {
            const LineShape& s = v.markers.Lineflash[i];
            const Segment& g = d.segments[i - 1];
            QCOMPARE(QList<int>({s.X1, s.Y1, s.X2, s.Y2}), QList<int>({g.X1, g.Y1, g.X2, g.Y2}));
            QCOMPARE(s.BorderColor, QColor::fromRgb(rgbOfColourValue(d.colour)));
            QCOMPARE(s.Visible, on);
        }
        // The line's marker gives way to the line; the other markers stay.
        QCOMPARE(v.markers.lin[14]->isHidden(), on);
        QVERIFY(!v.markers.lin[13]->isHidden() && !v.markers.lin[15]->isHidden() &&
                !v.markers.lin[26]->isHidden());
        // Matched cells of reels 1 to 3 blink with the line, reels 4 and 5 untouched.
        for (int cell : {1, 5, 7})
            QCOMPARE(v.reels.flasher[cell]->isHidden(), !on);
        // With a wincount of 3 the line's cells on reels 4 and 5 are no part of the win and stay
        // hidden in both phases.
        QVERIFY(v.reels.flasher[11]->isHidden());
        QVERIFY(v.reels.flasher[13]->isHidden());
    };
    v.tmrlineflash_Timer(); // flashstep 5: the line's dark step
    QCOMPARE(int(v.curline), 14);
    QCOMPARE(int(v.mod.blinkphase), 0);
    lineShown(false);
    v.tmrlineflash_Timer(); // round the lines back to 14, lit
    QCOMPARE(int(v.curline), 14);
    QVERIFY(v.mod.blinkphase != 0);
    lineShown(true);
    QCOMPARE(v.markers.Lineflash[6].X1, 11160);
    v.tmrlineflash_Timer(); // dark again, its marker back
    QCOMPARE(int(v.curline), 14);
    lineShown(false);
}

void TestPresentation::wildCellStaysLit() {
    GameFixture f;
    Vel& v = f.start();
    v.spin.winline[1] = 1;
    v.spin.wincount[1] = 5;
    v.spin.wildcell[3] = 8; // payline 1 crosses reel 3 in cell 8
    v.curline = 26;
    v.mod.blinkphase = 27;
    // Six ticks cover both phases: dark, dark, lit, dark, lit, dark. The wild's cell 8 has to be
    // visible in all of them, while cell 2, an ordinary matched cell of the same line, goes out
    // whenever the phase is 0.
    for (int i = 0; i < 6; ++i) {
        v.tmrlineflash_Timer();
        QVERIFY(!v.reels.flasher[8]->isHidden());
        QCOMPARE(v.reels.flasher[2]->isHidden(), v.mod.blinkphase == 0);
    }
}

void TestPresentation::displayStopsWithoutWinningLine() {
    GameFixture f;
    Vel& v = f.start();
    v.spin.winline[7] = 7;
    v.numlines = 5; // line 7 is no longer played
    v.flashticks = 3;
    v.timers.tmrlineflash.start();
    v.tmrlineflash_Timer();
    QVERIFY(!v.timers.tmrlineflash.isActive());
    // The tick is counted before the search for a line, so the clock moves from 3 to 4 even though
    // there is nothing to draw.
    QCOMPARE(v.flashticks, qint16(4));
    // Without a line to show, the tick must return without waiting.
    QVERIFY(f.fakes.pacer.sleeps.isEmpty());
    QCOMPARE(f.fakes.pacer.yields, 0);
}

void TestPresentation::clockSaturates() {
    GameFixture f;
    Vel& v = f.start();
    // This is the largest qint16. One more would wrap to -32768, and the free spin launcher, which
    // waits for the clock to pass 20, would then wait far too long. Each of the four handlers that
    // advance the clock has to hold it here.
    v.flashticks = 32767;
    v.Timerscatters_Timer();
    v.Timer4_Timer();
    v.timerwild_Timer();
    v.tmrlineflash_Timer();
    QCOMPARE(v.flashticks, qint16(32767));
}

void TestPresentation::scatterAnimation() {
    GameFixture f;
    Vel& v = f.start();
    v.spin.scattercell[1] = 2;
    v.spin.scattercell[4] = 11;
    v.flashticks = 0;
    for (int tick = 1; tick <= 12; ++tick) {
        v.Timerscatters_Timer();
        // The animation has ten frames counted from 1, so tick 10 shows frame 10, tick 11 frame 1
        // again and tick 12 frame 2. Both scatter cells show the same frame.
        const int frame = (tick - 1) % 10 + 1;
        QCOMPARE(int(v.scatterframe), frame);
        for (int c : {2, 11}) {
            QVERIFY(!v.reels.flasher[c]->isHidden());
            // Equal cache keys mean that the cell shares the list's own picture, which is stricter
            // than equal pixels and cheaper to compare.
            QCOMPARE(v.reels.flasher[c]->picture().cacheKey(), v.lists.ImageList1.picture(frame).cacheKey());
        }
    }
    QCOMPARE(v.flashticks, qint16(12));
    v.timers.tmrlineflash.start(); // while the lines are shown the animation does not count
    v.Timerscatters_Timer();
    QCOMPARE(v.flashticks, qint16(12));
    v.timers.tmrlineflash.stop();
}

void TestPresentation::wildAnimationLeavesVisibility() {
    GameFixture f;
    Vel& v = f.start();
    v.spin.wildcell[2] = 6;
    for (int tick = 1; tick <= 9; ++tick) {
        v.Timer4_Timer();
        QCOMPARE(int(v.wildframe), (tick - 1) % 8 + 1);
    }
    // The wild's animation changes only the picture, here back at frame 1 on the ninth tick.
    // Whether the cell is seen is left to the display of the winning lines.
    QVERIFY(v.reels.flasher[6]->isHidden());
    QCOMPARE(v.reels.flasher[6]->picture().cacheKey(), v.lists.ImageList2.picture(1).cacheKey());
}

void TestPresentation::multiplierDraw_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("badge");
    QTest::newRow("d 1") << 0.0 << 10 << 44;
    // The draw is the whole part of 25 times the fraction, plus 1. This row sits exactly on the
    // edge between draws 1 and 2 and must count as 2, while 0.9999 gives 24.9975 and so draw 25,
    // still within range.
    QTest::newRow("d 2") << 1.0 / 25 << 5 << 40;
    QTest::newRow("d 5") << 4.5 / 25 << 5 << 40;
    QTest::newRow("d 6") << 5.5 / 25 << 3 << 36;
    QTest::newRow("d 14") << 13.5 / 25 << 3 << 36;
    QTest::newRow("d 15") << 14.5 / 25 << 2 << 32;
    QTest::newRow("d 25") << 0.9999 << 2 << 32;
}

void TestPresentation::multiplierDraw() {
    QFETCH(double, fraction);
    QFETCH(int, multiplier);
    QFETCH(int, badge);
    GameFixture f;
    Vel& v = f.start();
    // A multiplier needs a win with a wild in it, so a line of three with its wild on reel 2 is
    // set up before the draw is asked for.
    v.spin.wincount[1] = 3;
    v.spin.wildcell[2] = 5; // payline 1's reel-2 cell
    f.fakes.random.script = {fraction};
    v.freespinbusiness();
    QCOMPARE(int(v.series.wildmultiplier), multiplier);
    QCOMPARE(int(v.badgeframe), badge);
    QCOMPARE(v.curline, qint16(v.numlines + 1));
    // Over all 25 draws the odds are 1, 4, 9 and 11 in 25.
    QMap<int, int> seen;
    for (int d = 1; d <= 25; ++d)
        seen[multiplierForDraw(d).wildmultiplier]++;
    QCOMPARE(seen, (QMap<int, int>{{10, 1}, {5, 4}, {3, 9}, {2, 11}}));
}

void TestPresentation::multiplierNeedsMatchedWild_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("reel");
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("kept");
    // A wild earns the multiplier only if it lies on a played line and on a reel within the
    // matched run. A pair covers reels 1 and 2, so a wild on reel 4 does not count. Payline 1
    // crosses reel 3 in cell 8, so a wild in cell 7 is off it even with five matched.
    QTest::newRow("pair with wild on reel 2") << 1 << 2 << 2 << 5 << true;
    QTest::newRow("pair, wild beyond the pair") << 1 << 2 << 4 << 11 << false;
    QTest::newRow("three, wild on reel 3") << 24 << 3 << 3 << 7 << true;
    QTest::newRow("five, wild on reel 4") << 25 << 5 << 4 << 11 << true;
    QTest::newRow("wild off the line") << 1 << 5 << 3 << 7 << false;
    QTest::newRow("no win") << 1 << 0 << 2 << 5 << false;
    QTest::newRow("line not played") << 24 << 5 << 2 << 6 << false;
}

void TestPresentation::multiplierNeedsMatchedWild() {
    QFETCH(int, line);
    QFETCH(int, count);
    QFETCH(int, reel);
    QFETCH(int, cell);
    QFETCH(bool, kept);
    GameFixture f;
    Vel& v = f.start();
    if (QTest::currentDataTag() == QByteArray("line not played")) v.numlines = 15;
    v.spin.wincount[line] = qint16(count);
    v.spin.wildcell[reel] = qint16(cell);
    f.fakes.random.script = {0.5}; // x3
    v.freespinbusiness();
    QCOMPARE(int(v.series.wildmultiplier), kept ? 3 : 1);
    // The badge is 36 in the rejected rows as well: the draw is made either way, and without a
    // matched wild only the multiplier falls back to 1.
    QCOMPARE(int(v.badgeframe), 36);
}

void TestPresentation::badgeFrames() {
    GameFixture f;
    Vel& v = f.start();
    v.spin.wildcell[3] = 8;
    v.series.wildmultiplier = 2;
    v.badgeframe = 32;
    v.fswildframe = 0;
    // The badge and the wild run in cycles of different length, four frames and seven, so nine
    // ticks see both wrap at different times. The starting value 32 lies outside the x2 set, and
    // the first tick moves it to 9, the set's first frame.
    const int badges[] = {9, 10, 11, 12, 9, 10, 11, 12, 9};
    const int wilds[] = {1, 2, 3, 4, 5, 6, 7, 1, 2};
    for (int i = 0; i < 9; ++i) {
        v.timerwild_Timer();
        QCOMPARE(int(v.badgeframe), badges[i]);
        QCOMPARE(int(v.fswildframe), wilds[i]);
        // Pixels are compared here, not cache keys, because the picture is put together from two
        // frames and need not be the same object each time.
        QCOMPARE(v.reels.flasher[8]->picture().toImage(),
                 v.lists.ImageList2.overlay(wilds[i], badges[i]).toImage());
    }
    QVERIFY(v.reels.flasher[8]->isHidden());
    // The next free spin at x10 starts its own set afresh.
    v.series.wildmultiplier = 10;
    v.badgeframe = 44;
    v.timerwild_Timer();
    QCOMPARE(int(v.badgeframe), 21);
    // At x1 nothing is painted; only the clock moves.
    v.series.wildmultiplier = 1;
    const qint64 key = v.reels.flasher[8]->picture().cacheKey();
    const qint16 clock = v.flashticks;
    v.timerwild_Timer();
    QCOMPARE(v.reels.flasher[8]->picture().cacheKey(), key);
    QCOMPARE(v.flashticks, qint16(clock + 1));
}

void TestPresentation::holdThenLaunch() {
    GameFixture f;
    Vel& v = f.start();
    v.series.freespinmode = -1;
    v.series.totalwin = 1234;
    v.spin.spinwin = 34;
    v.ledger.rebase();
    v.buttons.takewin->setEnabled(true);
    v.timers.Timerwincounter.start();
    // The hold keeps the series total of 1234 on the main display for 20 ticks, with this spin's
    // 34 shown apart from it. The next tick ends the hold, starts the launcher and disables Take
    // Win, so the total cannot be taken while a free spin is about to start.
    for (int tick = 1; tick <= 20; ++tick) {
        v.Timerwincounter_Timer();
        QVERIFY(v.timers.Timerwincounter.isActive());
        QCOMPARE(v.meters.LABWIN->caption(), QString("1234"));
        QCOMPARE(v.meters.lblwin->caption(), QString("$ 12.34"));
        QCOMPARE(v.meters.Lblcurrentwin->caption(), QString("34"));
    }
    QVERIFY(!v.timers.Timerrespin.isActive());
    v.Timerwincounter_Timer();
    QVERIFY(!v.timers.Timerwincounter.isActive());
    QVERIFY(v.timers.Timerrespin.isActive());
    QVERIFY(!v.buttons.takewin->isEnabled());
    // Both counters go back to zero so that the next hold runs its full length.
    QCOMPARE(v.holdticks, qint16(0));
    QCOMPARE(v.countstep, qint16(0));
}

void TestPresentation::launcherWaitsForTheClock() {
    GameFixture f;
    Vel& v = f.start();
    QSignalSpy pressed(v.buttons.play[4], &SSCommand::Click);
    // The launcher presses the play button that belongs to the line bet, which is play[4] for a
    // bet of 5.
    v.linebet = 5;
    v.series.freespinmode = -1;
    v.series.freespinstotal = 11;
    v.series.freespinsplayed = 1;
    v.flashticks = 20;
    // The clock must have passed 20: at 20 the launcher still waits, at 21 it may go.
    v.Timerrespin_Timer();
    QCOMPARE(pressed.size(), 0);
    v.flashticks = 21;
    v.spinRunning = true; // a launch inside a running spin waits
    v.Timerrespin_Timer();
    QCOMPARE(pressed.size(), 0);
    // A launch put off by a running spin leaves the clock alone, so the next tick can try again at
    // once.
    QCOMPARE(v.flashticks, qint16(21));
    v.spinRunning = false;
    f.fakes.random.fallback = [] { return 0.01; };
    v.Timerrespin_Timer();
    QCOMPARE(pressed.size(), 1);
    // The launch raises the spins played from 1 to 2, and 11 less 2 leaves 9.
    QCOMPARE(v.meters.spinsleft->caption(), QString("     Freespins Remaining =  9"));
    QVERIFY(!v.KeyPreview);
}

void TestPresentation::takeWinManual() {
    GameFixture f;
    Vel& v = f.start({{"bank", "100"}, {"soundonoff", "-1"}});
    // Sounds made while the game started are dropped, so the single one counted below belongs to
    // the payout.
    f.fakes.sound.played.clear();
    v.linebet = 20;
    // A series of ten free spins has ended; its total waits.
    v.series.freespinstotal = v.series.freespinsplayed = 11;
    v.series.totalwin = 1234;
    v.ledger.rebase();
    v.buttons.takewin->show();
    // The button and the menus are locked first, as during a series, so that the checks below show
    // the payout unlocking them.
    v.buttons.doublebutton->setEnabled(false);
    v.setMenusEnabled(false);
    v.takewin_Click();
    QCOMPARE(v.player.bank, qint32(1334));
    QCOMPARE(v.meters.LABWIN->caption(), QString("1234"));
    QCOMPARE(v.meters.lblwin->caption(), QString("$ 12.34"));
    QCOMPARE(v.meters.PANELBANK->caption(), QString("1334"));
    QCOMPARE(v.series.takenwin, qint32(1234));
    QCOMPARE(v.series.totalwin, qint32(0));
    QVERIFY(v.buttons.takewin->isHidden());
    QVERIFY(v.buttons.doublebutton->isEnabled());
    QVERIFY(v.menus.mnuplayer->isEnabled());
    QVERIFY(v.KeyPreview);
    QCOMPARE(f.fakes.sound.played.size(), 1);
    // The focus returns to the play button of the current line bet, play[6] for a bet of 20.
    QCOMPARE(v.focusWidget(), static_cast<QWidget*>(v.buttons.play[6]));
}

void TestPresentation::takeWinUnderAutoplay() {
    GameFixture f;
    Vel& v = f.start({{"bank", "100"}});
    v.autoplaymode = 10;
    v.KeyPreview = false;
    v.series.freespinstotal = v.series.freespinsplayed = 11;
    // A series can end without a win. Taking zero must leave the bank alone, and because autoplay
    // is on, the controls stay locked and its timer keeps running.
    v.series.totalwin = 0;
    v.buttons.doublebutton->setEnabled(false);
    v.timers.tmrautospin.start();
    v.takewin_Click();
    QCOMPARE(v.player.bank, qint32(100));
    QCOMPARE(v.series.takenwin, qint32(0));
    QVERIFY(v.timers.tmrautospin.isActive());
    QVERIFY(!v.KeyPreview);
    QVERIFY(!v.buttons.doublebutton->isEnabled());
    QVERIFY(!v.menus.mnuabout->isEnabled());
    QVERIFY(!v.buttons.autoplayoff->isHidden());
    QVERIFY(v.buttons.autoplayon->isHidden());
}

namespace {
// Three scatters (reels 1 to 3), a standing big-win draw; afterwards every free spin lands on stop 1.
void scriptAward(FakeServices& fakes) {
    // The first five fractions place the reels and the sixth is the big-win draw, so the order
    // must match the order in which a spin draws.
    fakes.random.script = {stopFraction(1), stopFraction(9), stopFraction(14),
                           stopFraction(1), stopFraction(1), 0.0};
    // Once the script is used up every draw is 0.0, which is stop 1 on a reel and, for the
    // multiplier, draw 1 of 25, the x10.
    fakes.random.fallback = [] { return 0.0; };
    fakes.pacer.yieldAdvancesMs = 50;
}
} // namespace

void TestPresentation::wholeSeriesPaysOnce() {
    GameFixture f;
    scriptAward(f.fakes);
    Vel& v = f.start({{"bank", "1000"}});
    v.buttons.play[1]->press();
    QCOMPARE(v.series.freespinmode, qint16(-1));
    QCOMPARE(v.series.freespinstotal, qint16(11));
    QCOMPARE(v.player.howmanyspins, qint16(1));
    QCOMPARE(v.player.bank, qint32(975)); // the awarding spin pays into the series, not the credit
    QCOMPARE(v.player.games, qint32(1));
    // The awarding spin's own win is already in the total, so the sum starts from it.
    qint64 sumOfWins = v.series.totalwin;
    int launches = 0;
    // Connected after the awarding press, so only the free spins are counted. Slots run in the
    // order they were connected, so the game's own handler has finished the spin by the time
    // spinwin is read here.
    QObject::connect(v.buttons.play[1], &SSCommand::Click, &v, [&] {
        ++launches;
        sumOfWins += v.spin.spinwin;
    });
    for (int i = 0; i < 20000 && v.buttons.takewin->isHidden(); ++i)
        tickAll(v);
    // The total of 11 includes the awarding spin, which leaves ten to launch.
    QCOMPARE(launches, 10);
    QCOMPARE(v.series.freespinmode, qint16(0));
    QCOMPARE(v.meters.spinsleft->caption(), QString("Freespins Completed          "));
    QCOMPARE(qint64(v.series.totalwin), sumOfWins);
    QCOMPARE(v.player.bank, qint32(975)); // nothing paid before Take Win
    // Free spins add neither to the games played nor to the wager, which stays at the 25 of the
    // awarding spin.
    QCOMPARE(v.player.games, qint32(1));
    QCOMPARE(v.player.wager, qint32(25));
    v.buttons.takewin->click();
    QCOMPARE(qint64(v.player.bank), 975 + sumOfWins);
    QCOMPARE(qint64(v.series.takenwin), sumOfWins);
    v.takewin_Click(); // a second payout finds nothing left
    QCOMPARE(qint64(v.player.bank), 975 + sumOfWins);
}

void TestPresentation::wholeSeriesUnderAutoplayGoesOn() {
    GameFixture f;
    scriptAward(f.fakes);
    f.fakes.settings.values.insert("velnote/notice/autoplay", "-1");
    Vel& v = f.start({{"bank", "1000"}});
    v.buttons.autoplayon->click();
    QCOMPARE(v.series.freespinmode, qint16(-1));
    // Nobody clicks Take Win here, so the wait is for freespinstotal to be cleared. freespinmode
    // alone would not do, since it is already 0 while a finished series still waits for its
    // payout.
    for (int i = 0; i < 20000 && v.series.freespinstotal != 0; ++i)
        tickAll(v);
    QCOMPARE(v.series.freespinmode, qint16(0));
    QCOMPARE(v.series.freespinstotal, qint16(0));
    QVERIFY(v.series.takenwin > 0);
    // The series total is paid exactly once, on top of the 975 left after the stake of 25.
    QCOMPARE(qint64(v.player.bank), 975 + qint64(v.series.takenwin));
    QVERIFY(v.timers.tmrautospin.isActive());
    const qint32 games = v.player.games;
    for (int i = 0; i < 2000 && v.player.games == games; ++i)
        tickAll(v);
    QCOMPARE(v.player.games, games + 1); // autoplay went on by itself
}

void TestPresentation::closeDuringSeriesPaysTheTotal() {
    GameFixture f;
    scriptAward(f.fakes);
    Vel& v = f.start({{"bank", "1000"}});
    v.buttons.play[1]->press();
    // With a total of zero the check below would pass even if closing paid nothing.
    QVERIFY(v.series.totalwin > 0);
    // Worked out before closing, while the total has not yet been moved into the bank.
    const qint32 expected = v.player.bank + v.series.totalwin;
    v.close();
    QCOMPARE(f.stored("bank"), QString::number(expected));
}

void TestPresentation::lineColourIsConverted() {
    // Line 6 is 0040C0 as blue-green-red: red C0, green 40, blue 00.
    QCOMPARE(QColor::fromRgb(rgbOfColourValue(paylineDrawing(6).colour)), QColor(192, 64, 0));
    QCOMPARE(QColor::fromRgb(rgbOfColourValue(paylineDrawing(7).colour)), QColor(255, 0, 0));
}

void TestPresentation::afterASpinTheLowestWinningLineStartsDark() {
    GameFixture f;
    // Five money symbols on payline 1, the big win standing.
    f.fakes.random.script = {stopFraction(21), stopFraction(20), stopFraction(16),
                             stopFraction(17), stopFraction(7),  0.0};
    f.fakes.random.fallback = [] { return 0.0; };
    Vel& v = f.start({{"bank", "1000"}});
    // A display tick inside the spin's last yield must not decide the phase the display starts from.
    bool inTick = false; // a timer's tick never runs inside itself
    // Running the display from inside the yields lets it flip the phase while the spin is still
    // going. The starting phase must therefore be set after the last yield, or it would depend on
    // how many ticks happened to get in.
    f.fakes.pacer.onYield = [&](int) {
        if (v.timers.tmrlineflash.isActive() && !inTick) {
            inTick = true;
            v.tmrlineflash_Timer();
            inTick = false;
        }
    };
    v.buttons.play[1]->press();
    // The callback refers to inTick, a local of this test, so it is removed before it could
    // outlive it.
    f.fakes.pacer.onYield = nullptr;
    // A nonzero phase here is what makes the next tick a dark one, on payline 1.
    QCOMPARE(v.mod.blinkphase, qint16(27));
    QVERIFY(v.timers.tmrlineflash.isActive());
    v.tmrlineflash_Timer();
    QCOMPARE(int(v.curline), 1);
    QCOMPARE(v.mod.blinkphase, qint16(0));
}

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included here, after the class.
VELORA_TEST_MAIN(TestPresentation)
#include "test_presentation.moc"
