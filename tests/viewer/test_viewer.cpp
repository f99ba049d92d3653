// The payline viewer: entering and leaving the mode, and the payline drawn for the marker under the mouse.
#include "gamefixture.h"
#include "presentation/paylinedrawings.h"
#include "watchdog.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// What the player can see and use of the game window, for comparing one entry with another.
struct Snapshot {
    // Flags are stored by position, so two snapshots are comparable because snapshot() appends
    // them in one fixed order. A mismatch says that something differs, not which control.
    QList<bool> states;
    bool operator==(const Snapshot&) const = default;
};

// Collects 134 flags: 25 for the reels and their boxes, 52 for the markers, 6 for the segments, 46
// for buttons and menus, and 5 single ones. isVisible() is also false under a hidden parent, so a
// box's flag follows its reel window as well as its own state.
Snapshot snapshot(Vel& v) {
    Snapshot s;
    auto add = [&](bool b) { s.states.append(b); };
    for (int r = 1; r <= 5; ++r) {
        add(v.reels.reel[r]->isVisible());
        add(v.reels.Picture[r]->isVisible());
    }
    for (int c = 1; c <= 15; ++c)
        add(v.reels.flasher[c]->isVisible());
    for (int i = 1; i <= 26; ++i) {
        add(v.markers.lin[i]->isVisible());
        add(v.markers.lin[i]->isEnabled());
    }
    for (int k = 1; k <= 6; ++k)
        add(v.markers.Lineflash[k].Visible);
    for (int i = 1; i <= 6; ++i) {
        add(v.buttons.play[i]->isVisible());
        add(v.buttons.play[i]->isEnabled());
    }
    for (int i = 1; i <= 5; ++i) {
        add(v.buttons.payline[i]->isVisible());
        add(v.buttons.payline[i]->isEnabled());
    }
    for (SSCommand* b : {v.buttons.COINSIN, v.buttons.notes, v.buttons.doublebutton, v.buttons.autoplayon,
                         v.buttons.autoplayoff, v.buttons.Btnreturn2game, v.buttons.takewin}) {
        add(b->isVisible());
        add(b->isEnabled());
    }
    for (QAction* m :
         {v.menus.mnuabout, v.menus.mnuptble, v.menus.Mnupaylines, v.menus.mnuplayer, v.menus.mnuexit}) {
        add(m->isVisible());
        add(m->isEnabled());
    }
    add(v.KeyPreview);
    add(v.timers.tmrlineflash.isActive());
    add(v.timers.tmrautospin.isActive());
    add(v.timers.Timerwincounter.isActive());
    add(v.meters.pannomoney->isVisible());
    return s;
}

// Leaves all six segments visible with coordinates of -1, so a test that calls this before
// entering the viewer can tell that entry hides each of them, not just those of the last line
// drawn.
void paintAllSegments(Vel& v) {
    for (int k = 1; k <= 6; ++k) {
        LineShape& s = v.markers.Lineflash[k];
        s = LineShape{};
        s.X1 = s.Y1 = s.X2 = s.Y2 = -1;
        s.BorderColor = Qt::gray;
        s.Visible = true;
    }
}

// Emits the marker's signal directly instead of moving a pointer. That skips Qt's event delivery,
// which would withhold mouse events from a disabled marker, so the handler's own check is what
// gets tested. Callers read the segments straight afterwards, so the handler must run within the
// emit.
void hover(Vel& v, int marker) {
    emit v.markers.lin[marker]->MouseMove();
}

} // namespace

// Each test function builds its own GameFixture, so no window state passes from one test or data
// row to the next.
class TestViewer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { art::load(); }
    void entering_data();
    void entering();
    void enteringStepsAroundItsYields();
    void hoverDrawsTheMarkersLine_data();
    void hoverDrawsTheMarkersLine();
    void hoverExactDrawings();
    void markersOutsideTheViewer();
    void leaving_data();
    void leaving();
    void refusedWhileSpinningOrGambling_data();
    void refusedWhileSpinningOrGambling();
};

void TestViewer::entering_data() {
    QTest::addColumn<int>("entries");
    QTest::newRow("once") << 1;
    QTest::newRow("after entering and leaving") << 2;
}

// The window as the last winning spin left it: its display running, its cells and segments showing.
void TestViewer::entering() {
    QFETCH(int, entries);
    GameFixture f;
    // The timers started below are real: a yield must not let one of them tick on a slow machine.
    f.fakes.pacer.processEvents = false;
    Vel& v = f.start({{"bank", "1000"}});
    v.payline_Click(2); // 5 lines: markers 6 to 25 grey
    // Values that the viewer has to leave alone; they are compared again at the end. In the second
    // row they must also survive a complete visit.
    v.curline = 3;
    v.flashstep = 4;
    v.mod.blinkphase = 1;
    // Runs entries - 1 times: not at all for the first row, one full visit for the second. The
    // entry under test is the separate click further down.
    for (int i = 1; i < entries; ++i) {
        v.Mnupaylines_Click();
        v.Btnreturn2game_Click();
    }
    // Set up after the earlier visit, because leaving the viewer starts tmrlineflash and entering
    // stops it; both rows thus enter from the same state.
    v.timers.tmrlineflash.start();
    v.timers.tmrautospin.start();
    v.timers.Timerwincounter.start();
    v.timers.Timerscatters.start();
    // Both buttons are set to the opposite of their state at load, so an entry that enabled or
    // disabled buttons wholesale would be noticed in either direction.
    v.buttons.doublebutton->setEnabled(true);
    v.buttons.play[2]->setEnabled(false);
    v.markers.lin[3]->hide(); // blinked off by the display
    v.reels.flasher[4]->show();
    v.meters.pannomoney->show();
    paintAllSegments(v);
    const qint32 bank = v.player.bank;
    // The count is taken as a difference because the earlier visit in the second row yields too.
    const int yieldsBefore = f.fakes.pacer.yields;

    v.Mnupaylines_Click();

    QVERIFY(!v.timers.tmrlineflash.isActive());
    QVERIFY(!v.timers.tmrautospin.isActive());
    // Entry stops the line display and autospin timers, while the win counter and scatter timers
    // keep running.
    QVERIFY(v.timers.Timerwincounter.isActive());
    QVERIFY(v.timers.Timerscatters.isActive());
    for (int k = 1; k <= 6; ++k)
        QVERIFY(!v.markers.Lineflash[k].Visible);
    for (int r = 1; r <= 5; ++r) {
        QVERIFY(v.reels.reel[r]->isHidden());
        QVERIFY(v.reels.Picture[r]->isHidden());
    }
    // isHidden() reads the box's own flag. isVisible() would already be false because the reel
    // window around it is hidden, and would not show that box 4 was hidden itself.
    for (int c = 1; c <= 15; ++c)
        QVERIFY(v.reels.flasher[c]->isHidden());
    for (int i = 1; i <= 26; ++i) {
        QVERIFY2(v.markers.lin[i]->isVisible() && v.markers.lin[i]->isEnabled(),
                 qPrintable(QString::number(i)));
        // Marker 26 shares picture 1 with marker 1, markers 1 to 5 use their own number, and the
        // grey ones are offset by 25: marker 6 has picture 31 and marker 25 has picture 50.
        const int pic = i == 26  ? 1
                        : i <= 5 ? i
                                 : i + 25; // marker pictures are left as the lines played set them
        // Copies of one pixmap share a cache key, so this checks that the marker holds that very
        // list entry without comparing pixels.
        QCOMPARE(v.markers.lin[i]->picture().cacheKey(), v.lists.linepics.picture(pic).cacheKey());
    }
    QVERIFY(!v.KeyPreview);
    for (int i = 1; i <= 6; ++i)
        QVERIFY(v.buttons.play[i]->isHidden());
    for (int i = 1; i <= 5; ++i)
        QVERIFY(v.buttons.payline[i]->isHidden());
    for (SSCommand* b : {v.buttons.COINSIN, v.buttons.doublebutton, v.buttons.notes, v.buttons.autoplayon,
                         v.buttons.autoplayoff})
        QVERIFY(b->isHidden());
    // Only visibility changes: the enabled states wait for the way back.
    QVERIFY(v.buttons.doublebutton->isEnabled());
    QVERIFY(!v.buttons.play[2]->isEnabled());
    QVERIFY(v.buttons.play[1]->isEnabled());
    for (QAction* m : {v.menus.mnuabout, v.menus.mnuptble, v.menus.Mnupaylines, v.menus.mnuplayer})
        QVERIFY(!m->isVisible());
    QVERIFY(v.menus.mnuexit->isVisible() && v.menus.mnuexit->isEnabled());
    QVERIFY(v.buttons.Btnreturn2game->isVisible());
    // The message was on show before entry and stays, unlike the betting buttons.
    QVERIFY(v.meters.pannomoney->isVisible());
    QVERIFY(v.gamble.pandouble->isHidden());
    QVERIFY(v.buttons.takewin->isHidden());

    QCOMPARE(f.fakes.pacer.yields - yieldsBefore, 3);
    QCOMPARE(v.player.bank, bank);
    QCOMPARE(v.numlines, qint16(5));
    QCOMPARE(v.curline, qint16(3));
    QCOMPARE(v.flashstep, qint16(4));
    QCOMPARE(v.mod.blinkphase, qint16(1));
    // Looking at paylines stores nothing.
    QVERIFY(f.fakes.settings.writes.isEmpty());
}

// Pending events run inside each yield: what they find must already be done, and nothing after it yet.
void TestViewer::enteringStepsAroundItsYields() {
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}});
    v.timers.tmrlineflash.start();
    v.reels.flasher[4]->show();
    paintAllSegments(v);
    struct AtYield {
        bool lineTimer, segmentShown, reelsShown, flasherShown, keyPreview, betShown, barShown, menuShown;
        int drawnOnHover;
    };
    QList<AtYield> seen;
    f.fakes.pacer.onYield = [&](int) {
        // Zeroed first, because segmentShown is built up with |= and drawnOnHover with +=.
        AtYield a{};
        a.lineTimer = v.timers.tmrlineflash.isActive();
        for (int k = 1; k <= 6; ++k)
            a.segmentShown |= v.markers.Lineflash[k].Visible;
        a.reelsShown = v.reels.Picture[3]->isVisible() || v.reels.reel[3]->isVisible();
        a.flasherShown = !v.reels.flasher[4]->isHidden(); // its reel window may be hidden
        a.keyPreview = v.KeyPreview;
        a.betShown = v.buttons.play[1]->isVisible();
        a.barShown = v.buttons.Btnreturn2game->isVisible();
        a.menuShown = v.menus.Mnupaylines->isVisible();
        // Comes after the flags are read, since it redraws the segments. What it draws can still
        // be showing at the next yield, which is why segmentShown is checked for the first yield
        // alone.
        hover(v, 5); // the pointer over marker 5 as the yield delivers its events
        for (int k = 1; k <= 6; ++k)
            a.drawnOnHover += v.markers.Lineflash[k].Visible;
        seen.append(a);
    };
    v.Mnupaylines_Click();
    // Checked before the list is indexed below, and it stops the test if a yield was added or
    // dropped.
    QCOMPARE(seen.size(), 3);

    // By the first yield the old line display is stopped and wiped, so no tick can redraw it, but
    // the reels are still up.
    QVERIFY(!seen[0].lineTimer && !seen[0].segmentShown);
    QVERIFY(seen[0].reelsShown);
    QCOMPARE(seen[0].drawnOnHover, 0); // marker 5 is not live yet

    // Between the first and second yields the reels go and the markers come alive. Boxes, keys,
    // bet buttons and menus wait for the step after.
    QVERIFY(!seen[1].reelsShown);
    QCOMPARE(seen[1].drawnOnHover, 2); // live from the second yield on: line 5 is drawn
    QVERIFY(seen[1].flasherShown && seen[1].keyPreview && seen[1].betShown && seen[1].menuShown);
    QVERIFY(!seen[1].barShown);

    QVERIFY(!seen[2].flasherShown && !seen[2].keyPreview && !seen[2].betShown && !seen[2].menuShown);
    QVERIFY(seen[2].barShown);
    QCOMPARE(seen[2].drawnOnHover, 2);
}

void TestViewer::hoverDrawsTheMarkersLine_data() {
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("line");
    for (int i = 1; i <= 26; ++i)
        QTest::addRow("marker %d", i) << i << (i == 26 ? 1 : i);
}

// Drawn over a six-segment line and over nothing: the line's own segments show, the rest are hidden.
void TestViewer::hoverDrawsTheMarkersLine() {
    QFETCH(int, marker);
    QFETCH(int, line);
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}});
    v.numlines = 1; // lines not played are drawn the same
    v.Mnupaylines_Click();
    const PaylineDrawing& d = paylineDrawing(line);
    const QColor colour = line == 7 ? QColor(Qt::black) : QColor::fromRgb(rgbOfColourValue(d.colour));
    for (int before : {14, 0}) {
        if (before)
            hover(v, before);
        else
            for (int k = 1; k <= 6; ++k)
                v.markers.Lineflash[k].Visible = false;
        hover(v, marker);
        for (int k = 1; k <= 6; ++k) {
            const LineShape& s = v.markers.Lineflash[k];
            // Lineflash counts from 1 and d.segments from 0. With a count of 2, segments 1 and 2
            // are compared with entries 0 and 1, and 3 to 6 need only be hidden.
            if (k > d.count) {
                QVERIFY2(!s.Visible, qPrintable(QString("segment %1").arg(k)));
                continue;
            }
            const Segment& g = d.segments[k - 1];
            QVERIFY(s.Visible);
            QCOMPARE(QList<int>({s.X1, s.Y1, s.X2, s.Y2}), QList<int>({g.X1, g.Y1, g.X2, g.Y2}));
            QCOMPARE(s.BorderColor, colour);
            QCOMPARE(s.BorderWidth, 10);
        }
    }
    // Hovering leaves the markers themselves shown and live.
    for (int i = 1; i <= 26; ++i)
        QVERIFY(v.markers.lin[i]->isVisible() && v.markers.lin[i]->isEnabled());
}

// The same drawings written out, so a marker wired to the wrong line or a wrong colour conversion shows.
void TestViewer::hoverExactDrawings() {
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}});
    v.Mnupaylines_Click();
    // The four ends in one list, so that a failed comparison covers the whole segment at once.
    auto segment = [&](int k) {
        const LineShape& s = v.markers.Lineflash[k];
        return QList<int>({s.X1, s.Y1, s.X2, s.Y2});
    };

    hover(v, 14);
    hover(v, 26);
    QCOMPARE(segment(1), QList<int>({870, 3825, 11160, 3825}));
    QCOMPARE(v.markers.Lineflash[1].BorderColor, QColor(0x00, 0xFF, 0xFF));
    for (int k = 2; k <= 6; ++k)
        QVERIFY(!v.markers.Lineflash[k].Visible);

    // Four segments after one: the first and last lie at the same height, and the two beyond the
    // count stay hidden.
    hover(v, 7);
    QCOMPARE(segment(1), QList<int>({870, 6200, 4000, 6200}));
    QCOMPARE(segment(4), QList<int>({8000, 6200, 11160, 6200}));
    for (int k = 1; k <= 4; ++k)
        QVERIFY(v.markers.Lineflash[k].Visible && v.markers.Lineflash[k].BorderColor == QColor(0, 0, 0));
    QVERIFY(!v.markers.Lineflash[5].Visible && !v.markers.Lineflash[6].Visible);

    // Marker 20 follows marker 4 directly, so colour and coordinates must both be replaced on all
    // six segments.
    hover(v, 4);
    hover(v, 20);
    for (int k = 1; k <= 6; ++k)
        QVERIFY(v.markers.Lineflash[k].Visible &&
                v.markers.Lineflash[k].BorderColor == QColor(0xC0, 0x00, 0xC0));
    QCOMPARE(segment(6), QList<int>({10100, 4300, 11160, 4300}));

    hover(v, 3);
    QCOMPARE(segment(1), QList<int>({870, 5750, 11160, 5750}));
    QCOMPARE(v.markers.Lineflash[1].BorderColor, QColor(0xFF, 0xC0, 0xC0));
}

// After start-up and after the viewer, only marker 26 is live; a disabled marker draws nothing even when the
// toolkit reports the pointer entering it.
void TestViewer::markersOutsideTheViewer() {
    for (bool afterViewer : {false, true}) {
        GameFixture f;
        Vel& v = f.start({{"bank", "1000"}});
        if (afterViewer) {
            v.Mnupaylines_Click();
            // Leaves a line drawn at the moment of leaving, so the checks below also show that the
            // return wipes it.
            hover(v, 9);
            v.Btnreturn2game_Click();
        }
        for (int i : {1, 2, 7, 14, 25}) {
            hover(v, i);
            for (int k = 1; k <= 6; ++k)
                QVERIFY2(!v.markers.Lineflash[k].Visible, qPrintable(QString("marker %1").arg(i)));
        }
        // Called directly, since no marker carries the numbers just outside 1 to 26. The checks
        // after the next hover would show a stray segment from either call among 2 to 6.
        v.lin_MouseMove(0);
        v.lin_MouseMove(27);
        hover(v, 26);
        QVERIFY(v.markers.Lineflash[1].Visible);
        QCOMPARE(v.markers.Lineflash[1].Y1, 3825);
        for (int k = 2; k <= 6; ++k)
            QVERIFY(!v.markers.Lineflash[k].Visible);
        QVERIFY(v.reels.Picture[1]->isVisible()); // drawn behind the reel windows
    }
}

void TestViewer::leaving_data() {
    QTest::addColumn<int>("autoplaymode");
    QTest::addColumn<bool>("doubleUp");
    QTest::newRow("autoplay off, double up disabled") << 0 << false;
    QTest::newRow("autoplay off, double up enabled") << 0 << true;
    QTest::newRow("autoplay on") << 10 << false;
}

void TestViewer::leaving() {
    QFETCH(int, autoplaymode);
    QFETCH(bool, doubleUp);
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}});
    // The controls are disabled before entry, so those found enabled afterwards were enabled by
    // leaving. The double up button instead has to come back in the state it had, and the Paytable
    // menu stays disabled.
    v.buttons.doublebutton->setEnabled(doubleUp);
    v.buttons.autoplayon->setEnabled(false);
    v.buttons.notes->setEnabled(false);
    v.buttons.COINSIN->setEnabled(false);
    for (int i = 1; i <= 6; ++i)
        v.buttons.play[i]->setEnabled(false);
    for (int i = 1; i <= 5; ++i)
        v.buttons.payline[i]->setEnabled(false);
    v.menus.mnuptble->setEnabled(false);
    v.Mnupaylines_Click();
    hover(v, 18);
    // A box that turns up during the visit must be hidden again on leaving.
    v.reels.flasher[7]->show();
    // Set after entry, so the way back is seen to read the mode at that moment: with 10 the
    // autospin timer starts and the off button shows, with 0 neither happens.
    v.autoplaymode = qint16(autoplaymode);
    const int yields = f.fakes.pacer.yields;

    v.Btnreturn2game_Click();

    // Unlike entering, leaving does not yield, so no pending event can see a half restored window.
    QCOMPARE(f.fakes.pacer.yields, yields);
    QVERIFY(v.timers.tmrlineflash.isActive());
    QCOMPARE(v.timers.tmrautospin.isActive(), autoplaymode > 0);
    for (int k = 1; k <= 6; ++k)
        QVERIFY(!v.markers.Lineflash[k].Visible);
    for (int r = 1; r <= 5; ++r)
        QVERIFY(v.reels.reel[r]->isVisible() && v.reels.Picture[r]->isVisible());
    for (int c = 1; c <= 15; ++c)
        QVERIFY(v.reels.flasher[c]->isHidden());
    QVERIFY(v.KeyPreview);
    for (int i = 1; i <= 6; ++i)
        QVERIFY(v.buttons.play[i]->isVisible() && v.buttons.play[i]->isEnabled());
    for (int i = 1; i <= 5; ++i)
        QVERIFY(v.buttons.payline[i]->isVisible() && v.buttons.payline[i]->isEnabled());
    QVERIFY(v.buttons.COINSIN->isVisible() && v.buttons.COINSIN->isEnabled());
    QVERIFY(v.buttons.notes->isVisible() && v.buttons.notes->isEnabled());
    QVERIFY(v.buttons.doublebutton->isVisible());
    QCOMPARE(v.buttons.doublebutton->isEnabled(), doubleUp);
    QCOMPARE(v.buttons.autoplayon->isVisible(), autoplaymode == 0);
    // Enabled in both modes, even while autoplay keeps it hidden behind the off button.
    QVERIFY(v.buttons.autoplayon->isEnabled());
    QCOMPARE(v.buttons.autoplayoff->isVisible(), autoplaymode != 0);
    for (QAction* m :
         {v.menus.mnuabout, v.menus.mnuptble, v.menus.Mnupaylines, v.menus.mnuplayer, v.menus.mnuexit})
        QVERIFY(m->isVisible());
    QVERIFY(!v.menus.mnuptble->isEnabled());
    QVERIFY(v.menus.Mnupaylines->isEnabled());
    QVERIFY(v.buttons.Btnreturn2game->isHidden());
    // The markers stay in view but stop reacting, apart from 26.
    for (int i = 1; i <= 25; ++i)
        QVERIFY(v.markers.lin[i]->isVisible() && !v.markers.lin[i]->isEnabled());
    QVERIFY(v.markers.lin[26]->isVisible() && v.markers.lin[26]->isEnabled());

    // No line has won since start-up: the display that leaving started stops at its first tick.
    v.tmrlineflash_Timer();
    QVERIFY(!v.timers.tmrlineflash.isActive());
}

void TestViewer::refusedWhileSpinningOrGambling_data() {
    QTest::addColumn<bool>("duringSpin");
    QTest::newRow("in a yield of a running spin") << true;
    QTest::newRow("gamble panel shown") << false;
}

void TestViewer::refusedWhileSpinningOrGambling() {
    QFETCH(bool, duringSpin);
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}});
    f.fakes.random.fallback = [] { return 0.5; };
    if (!duringSpin) {
        // Stands in for an open gamble: the panel is shown and the key preview is off, and a
        // refused click must leave both so.
        v.gamble.pandouble->show();
        v.KeyPreview = false;
    }
    v.timers.tmrlineflash.start();
    Snapshot before = snapshot(v);
    int tries = 0;
    int yieldsInside = 0;
    f.fakes.pacer.onYield = [&](int) {
        // Yields outside a spin are passed over, since the viewer might rightly open there.
        if (!v.spinRunning) return;
        ++tries;
        const int y = f.fakes.pacer.yields;
        // Taken afresh at each yield, because the spin itself changes the window between them.
        before = snapshot(v);
        v.Mnupaylines_Click();
        yieldsInside += f.fakes.pacer.yields - y;
        // A failed comparison returns from this lambda, not from the test: the failure is recorded
        // and the spin runs on.
        QCOMPARE(snapshot(v), before);
    };
    if (duringSpin) {
        v.play_Click(1);
        // Without at least one try inside the spin, the comparisons above would pass by not
        // running.
        QVERIFY(tries > 0);
        QVERIFY(v.reels.Picture[1]->isVisible());
        QVERIFY(v.buttons.Btnreturn2game->isHidden());
        QVERIFY(v.menus.Mnupaylines->isVisible());
    } else {
        v.Mnupaylines_Click();
        QCOMPARE(snapshot(v), before);
        // The total is compared with zero, so neither the fixture's start nor the refused click
        // may yield.
        QCOMPARE(f.fakes.pacer.yields, 0);
    }
    QCOMPARE(yieldsInside, 0);
}

VELORA_TEST_MAIN(TestViewer)
#include "test_viewer.moc"
