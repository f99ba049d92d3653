// Whole spins in the game window on fakes: the order of a spin's effects, the credit check, the line buttons,
// the wild hold, the big-win redraw, the free-spin award, the sounds, the reel frames, autoplay, and presses
// that fall into a running spin.
#include "game/money.h"
#include "spingame.h"
#include "watchdog.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Lets the test tables carry whole outcomes, as Stops values, since QFETCH needs the type
// registered. A test queues outcomes with g.script, presses a button, and the press runs the
// complete spin before it returns, so the checks can follow at once. What happens in between is
// seen through the pacer, which calls onYield when the spin yields and onSleep when it sleeps;
// both hooks can read the window, and onYield is also where other presses are slipped in. Queued
// outcomes are used in the order they were scripted.
Q_DECLARE_METATYPE(velora::test::Stops)

namespace {

// This is what play[1] stakes with 25 lines. play[2] bets 2 per line, so the same lines would cost
// 50.
constexpr int stake = 25; // 25 lines at 1 credit per line

// Not the negation of betButtonsDisabled: if some of the six buttons are on and some off, both
// return false. Tests therefore call the one that states what all six must be instead of negating
// the other.
bool betButtonsEnabled(Vel& v) {
    for (int i = 1; i <= 6; ++i)
        if (!v.buttons.play[i]->isEnabled()) return false;
    return true;
}

bool betButtonsDisabled(Vel& v) {
    for (int i = 1; i <= 6; ++i)
        if (v.buttons.play[i]->isEnabled()) return false;
    return true;
}

// As with the bet buttons, this and menusDisabled are both false for a mixed state, so each pins
// all four menus.
bool menusEnabled(Vel& v) {
    return v.menus.Mnupaylines->isEnabled() && v.menus.mnuplayer->isEnabled() &&
           v.menus.mnuabout->isEnabled() && v.menus.mnuptble->isEnabled();
}

bool menusDisabled(Vel& v) {
    return !v.menus.Mnupaylines->isEnabled() && !v.menus.mnuplayer->isEnabled() &&
           !v.menus.mnuabout->isEnabled() && !v.menus.mnuptble->isEnabled();
}

// Everything a press that falls into a spin could disturb.
QStringList observable(SpinGame& g) {
    Vel& v = g.v();
    QStringList s;
    // Each entry reads "name=value". The entries are added unconditionally and in a fixed order,
    // so two lists taken at different times can be compared index by index, and a differing entry
    // names itself. State that is not added here goes unnoticed by
    // pressesInsideASpinChangeNothing.
    auto add = [&s](const char* name, auto value) { s << QStringLiteral("%1=%2").arg(name).arg(value); };
    add("bank", v.player.bank);
    add("games", v.player.games);
    add("wager", v.player.wager);
    add("total", v.player.total);
    add("linebet", v.linebet);
    add("numlines", v.numlines);
    add("autoplaymode", v.autoplaymode);
    add("keycount", v.keycount);
    add("flashticks", v.flashticks);
    add("autospinwait", v.autospinwait);
    add("spinwin", v.spin.spinwin);
    add("freespinmode", v.series.freespinmode);
    add("totalwin", v.series.totalwin);
    // The counts of draws, clips and boxes catch a press that does some work and then puts the
    // window back as it was.
    add("draws", g.fakes.random.draws);
    add("clips", g.fakes.sound.played.size());
    add("boxes", g.fakes.dialogs.boxes.size());
    add("KeyPreview", v.KeyPreview);
    add("LABWIN", v.meters.LABWIN->caption());
    add("PANELBANK", v.meters.PANELBANK->caption());
    add("pannomoney", v.meters.pannomoney->isHidden());
    add("autoplayon",
        QString("%1/%2").arg(v.buttons.autoplayon->isEnabled()).arg(v.buttons.autoplayon->isHidden()));
    add("autoplayoff", v.buttons.autoplayoff->isHidden());
    add("doublebutton", v.buttons.doublebutton->isEnabled());
    // Both answers are stored: 1/0 is all on, 0/1 all off and 0/0 a mix, so switching a single
    // button off shows up as well.
    add("betButtons", QString("%1/%2").arg(betButtonsEnabled(v)).arg(betButtonsDisabled(v)));
    add("menus", QString("%1%2%3%4")
                     .arg(v.menus.Mnupaylines->isEnabled())
                     .arg(v.menus.mnuplayer->isEnabled())
                     .arg(v.menus.mnuabout->isEnabled())
                     .arg(v.menus.mnuptble->isEnabled()));
    add("tmrautospin", v.timers.tmrautospin.isActive());
    add("Timerrespin", v.timers.Timerrespin.isActive());
    add("enabled", v.isWindowEnabled());
    return s;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table, so the test body runs once per row. Each body builds its own SpinGame,
// so credit, queued outcomes and recorded sounds do not carry over from row to row.
class TestSpinWindow : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls initTestCase once before the first test, so the art is loaded before a
    // SpinGame is built.
    void initTestCase() { art::load(); }

    void orderOfEffects_data();
    void orderOfEffects();
    void creditCheck_data();
    void creditCheck();
    void lineButtons_data();
    void lineButtons();
    void wildHoldsForOneSpin();
    void bigWinRule_data();
    void bigWinRule();
    void freeSpinAward_data();
    void freeSpinAward();
    void reelSounds_data();
    void reelSounds();
    void winSizeSounds_data();
    void winSizeSounds();
    void freeSpinIsSilent();
    void reelFrames_data();
    void reelFrames();
    void autoplayNotice_data();
    void autoplayNotice();
    void autoplayRepeatsLosingSpins();
    void autoplayWinWaitsForTheTick();
    void autoOffDuringSpin_data();
    void autoOffDuringSpin();
    void autoplayEndsWhenCreditRunsShort();
    void pressesInsideASpinChangeNothing_data();
    void pressesInsideASpinChangeNothing();
};

void TestSpinWindow::orderOfEffects_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<bool>("autoplay");
    QTest::addColumn<int>("win");
    QTest::newRow("loss") << stops::loss << false << 0;
    QTest::newRow("win") << stops::win30 << false << 30;
    // The autoplay row expects the same money as the row above but leaves the bet, coin, line and
    // double buttons disabled after the spin.
    QTest::newRow("win under autoplay") << stops::win30 << true << 30;
}

// What a spin shows and books at each of its yields, and what it leaves behind.
void TestSpinWindow::orderOfEffects() {
    QFETCH(Stops, stops);
    QFETCH(bool, autoplay);
    QFETCH(int, win);
    SpinGame g;
    Vel& v = g.v();
    // Setting the mode alone makes the spin behave as under autoplay; neither the tick timer nor
    // Auto On is involved, so one press gives one spin here, because the win ends the run.
    v.autoplaymode = autoplay ? 10 : 0;
    // A value the spin does not leave behind, so the check for 1 or 0 at the end proves that the
    // spin wrote countstep itself.
    v.countstep = 7;
    g.script(stops);
    struct Seen {
        qint32 bank, games, wager, total;
        QString LABWIN, lblwin, lbllast, PANELBANK, Lblcredit;
        int sleeps;
        bool betButtonsOff, autoplayonOn, doubleOn;
    };
    QList<Seen> seen;
    // Copies the state at each yield. The number of sleeps so far tells where the spin stands: 0
    // before the reels move, 103 once they have turned.
    g.pacer.onYield = [&](int) {
        seen.append({v.player.bank, v.player.games, v.player.wager, v.player.total,
                     v.meters.LABWIN->caption(), v.meters.lblwin->caption(), v.meters.lbllast->caption(),
                     v.meters.PANELBANK->caption(), v.meters.Lblcredit->caption(), int(g.pacer.sleeps.size()),
                     betButtonsDisabled(v), v.buttons.autoplayon->isEnabled(),
                     v.buttons.doublebutton->isEnabled()});
    };
    v.buttons.play[1]->press();

    // Three yields of the reset, one after the credit display, one after the win-size sound, one after the
    // spin.
    QCOMPARE(seen.size(), 6);
    // During the reset the last bet already reads 25 while the credit is untouched, and the
    // buttons that could start or change a bet are off before the first yield hands control away.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(seen[i].bank, 1000);
        QCOMPARE(seen[i].games, 0);
        QCOMPARE(seen[i].LABWIN, QString("Good Luck"));
        QCOMPARE(seen[i].lblwin, QString(" "));
        QCOMPARE(seen[i].lbllast, QString("25"));
        QCOMPARE(seen[i].PANELBANK, QString("1000"));
        QCOMPARE(seen[i].Lblcredit, QString("$ 10"));
        QVERIFY(seen[i].betButtonsOff);
        QVERIFY(!seen[i].autoplayonOn);
        QVERIFY(!seen[i].doubleOn);
    }
    // The stake is taken and the game booked before the reels move, and the meters show it.
    QCOMPARE(seen[3].bank, 1000 - stake);
    QCOMPARE(seen[3].games, 1);
    QCOMPARE(seen[3].wager, stake);
    // The player's win total is booked together with the stake, before the reels move, whereas the
    // credit receives the win only at the end. A reader of both in between sees them disagree by
    // the win.
    QCOMPARE(seen[3].total, win);
    QCOMPARE(seen[3].PANELBANK, QString("975"));
    QCOMPARE(seen[3].Lblcredit, QString("$ 9.75"));
    QCOMPARE(seen[3].sleeps, 0);
    // One sleep per reel frame, the same 103 as in the speed 1 row of reelFrames.
    QCOMPARE(seen[4].sleeps, 103);
    QCOMPARE(seen[4].bank, 1000 - stake);
    // The win reaches the credit at the end of the spin; the meters wait for the count-up.
    QCOMPARE(seen[5].bank, 1000 - stake + win);
    QCOMPARE(seen[5].PANELBANK, QString("975"));
    // Auto On comes back before the last yield, the bet buttons only after it. A press delivered
    // in that yield finds Auto On enabled, so the disabled state of buttons alone does not keep a
    // second spin out.
    QVERIFY(seen[5].autoplayonOn);
    QVERIFY(seen[5].betButtonsOff);

    // Five reel draws and one for the big-win check, which is drawn for a loss or a small win too.
    QCOMPARE(g.fakes.random.draws, 6);
    QCOMPARE(v.player.bank, 1000 - stake + win);
    QCOMPARE(v.player.games, 1);
    QCOMPARE(v.player.wager, stake);
    QCOMPARE(v.player.total, win);
    QCOMPARE(v.spin.spinwin, win);
    QCOMPARE(v.autospinwait, qint16(15));
    // The autoplay tick waits until flashticks reaches autospinwait. A loss sets 30, already past
    // the wait of 15, while a win starts from 0 so that its display can run first.
    QCOMPARE(v.flashticks, qint16(win ? 0 : 30));
    QCOMPARE(v.countstep, qint16(win ? 1 : 0));
    // After a win the reset's text still stands, because the running win counter has yet to write
    // the amount; a loss has nothing to count and is labelled at once.
    QCOMPARE(v.meters.LABWIN->caption(), QString(win ? "Good Luck" : "No Win"));
    if (!win) QCOMPARE(v.meters.lblwin->caption(), QString(""));
    QCOMPARE(v.timers.Timerwincounter.isActive(), win > 0);
    QCOMPARE(v.buttons.doublebutton->isEnabled(), win > 0 && !autoplay);
    QCOMPARE(betButtonsEnabled(v), !autoplay);
    QCOMPARE(v.buttons.COINSIN->isEnabled(), !autoplay);
    QCOMPARE(v.buttons.payline[5]->isEnabled(), !autoplay);
    for (int n = 1; n <= 26; ++n)
        QVERIFY(!v.markers.lin[n]->isEnabled());
    QCOMPARE(v.keycount, qint16(0));
    QVERIFY(!v.spinRunning);
    QCOMPARE(g.clips().first(), 124); // the click comes first
    QCOMPARE(g.count(124), 1);
}

// The rows sit on both sides of the limit: 24 is refused for a stake of 25, and 25 is accepted and
// leaves a credit of 0.
void TestSpinWindow::creditCheck_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<bool>("autoplay");
    QTest::newRow("one credit short") << 24 << false;
    QTest::newRow("one credit short under autoplay") << 24 << true;
    QTest::newRow("stake equal to the credit") << 25 << false;
}

void TestSpinWindow::creditCheck() {
    QFETCH(int, bank);
    QFETCH(bool, autoplay);
    // The pairs given to SpinGame set the values the game starts from, here the credit.
    SpinGame g({{"bank", QString::number(bank)}});
    Vel& v = g.v();
    if (autoplay) {
        // As Auto On leaves the window.
        v.autoplaymode = 10;
        v.buttons.autoplayoff->show();
        v.buttons.autoplayon->hide();
        v.timers.tmrautospin.start();
        v.KeyPreview = false;
        for (QAction* m : {v.menus.Mnupaylines, v.menus.mnuplayer, v.menus.mnuabout, v.menus.mnuptble})
            m->setEnabled(false);
    }
    g.script(stops::loss);
    v.buttons.play[1]->press();
    // An accepted stake ends the row here; everything below describes a refusal.
    if (bank >= stake) {
        QCOMPARE(v.player.bank, qint32(bank - stake));
        QCOMPARE(v.player.games, 1);
        QVERIFY(v.meters.pannomoney->isHidden());
        return;
    }
    QCOMPARE(g.clips().last(), 125);
    QVERIFY(!v.meters.pannomoney->isHidden());
    QCOMPARE(v.player.bank, qint32(bank));
    QCOMPARE(v.player.games, 0);
    QCOMPARE(v.player.wager, 0);
    // A refusal comes before the draws and books nothing, so the outcome queued above stays
    // unused.
    QCOMPARE(g.fakes.random.draws, 0);
    // The refusal yields once, against the six yields of a complete spin, so the three yields of
    // the reset are not reached.
    QCOMPARE(g.pacer.yields, 1);
    QVERIFY(betButtonsEnabled(v));
    QVERIFY(v.buttons.COINSIN->isEnabled() && v.buttons.notes->isEnabled() &&
            v.buttons.payline[1]->isEnabled());
    // A refusal also ends autoplay and has to undo all that Auto On changed: mode, timer, the
    // swapped buttons, the menus and KeyPreview. The row without autoplay passes the same checks
    // because these are the values of an idle window.
    QCOMPARE(v.autoplaymode, qint16(0));
    QVERIFY(!v.buttons.autoplayon->isHidden() && v.buttons.autoplayon->isEnabled());
    QVERIFY(v.buttons.autoplayoff->isHidden());
    QVERIFY(!v.timers.tmrautospin.isActive());
    QVERIFY(menusEnabled(v));
    QVERIFY(v.KeyPreview);
    QVERIFY(!v.spinRunning);
    // The panel stays until a spin with enough credit hides it.
    v.player.bank = 1000;
    v.ledger.rebase();
    // The outcome of the refused press is still queued in front of this one. Both are the same
    // loss, so the next spin loses whichever it takes.
    g.script(stops::loss);
    v.buttons.play[1]->press();
    QVERIFY(v.meters.pannomoney->isHidden());
    QCOMPARE(v.player.games, 1);
}

// The button index is not the number of lines: buttons 1 to 5 play 1, 5, 10, 15 and 25.
void TestSpinWindow::lineButtons_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("lines");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("5") << 2 << 5;
    QTest::newRow("10") << 3 << 10;
    QTest::newRow("15") << 4 << 15;
    QTest::newRow("25") << 5 << 25;
}

void TestSpinWindow::lineButtons() {
    QFETCH(int, index);
    QFETCH(int, lines);
    SpinGame g;
    Vel& v = g.v();
    v.payline_Click(1); // start from the fewest lines, so every row changes pictures
    // All fifteen flashers are shown first so that the check below can tell that the line button
    // hid them.
    for (int c = 1; c <= 15; ++c)
        v.reels.flasher[c]->show();
    v.buttons.payline[index]->press();
    QCOMPARE(int(v.numlines), lines);
    // Pictures 1 to 25 are the markers of lines in play and 26 to 50 those of lines out of play.
    // With 10 lines, marker 10 shows picture 10 and marker 11 shows picture 11 + 25 = 36. The
    // cache keys compare the identity of the pictures, not their pixels.
    for (int n = 1; n <= 25; ++n)
        QCOMPARE(v.markers.lin[n]->picture().cacheKey(),
                 v.lists.linepics.picture(n <= lines ? n : n + 25).cacheKey());
    // Marker 26 has no line of its own and keeps picture 1 for each choice of lines.
    QCOMPARE(v.markers.lin[26]->picture().cacheKey(), v.lists.linepics.picture(1).cacheKey());
    for (int c = 1; c <= 15; ++c)
        QVERIFY(v.reels.flasher[c]->isHidden());
    QVERIFY(g.clips().isEmpty());
    QCOMPARE(v.player.bank, 1000);
    // The stake of the next spin follows the lines played.
    g.script(stops::loss);
    // Bets 2 per line, so 10 lines cost 20 and leave 980. Using a bet other than 1 shows that both
    // factors enter the stake.
    v.buttons.play[2]->press();
    QCOMPARE(v.player.bank, qint32(1000 - 2 * lines));
}

// A wild that comes to rest holds its reel for exactly the next spin, which does not move that reel and is
// exempt from the big-win check.
void TestSpinWindow::wildHoldsForOneSpin() {
    SpinGame g;
    Vel& v = g.v();
    g.script(stops::wild3Loss);
    v.buttons.play[1]->press();
    // The hold is set as the first spin ends and waits for the next press; stop 9 is what the held
    // reel must still show afterwards.
    QCOMPARE(v.hold.holdreel[3], qint16(1));
    QCOMPARE(v.spin.reelstop[3], qint16(9));
    const QPoint restingAt = v.reels.reel[3]->pos();

    int moves = 0;
    // Counts the moves themselves, since comparing positions before and after would miss a reel
    // that moved and came back. Returning false passes the event on, so the reel behaves as it
    // would without the filter.
    struct MoveCounter : QObject {
        int* moves;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Move) ++*moves;
            return false;
        }
    } counter;
    counter.moves = &moves;
    v.reels.reel[3]->installEventFilter(&counter);
    // Clears the first spin's clips and draws so that the counts below belong to the held spin
    // alone.
    g.fakes.sound.played.clear();
    g.fakes.random.draws = 0;
    // Reel 3 draws nothing; the big win stands although the draw would discard it.
    g.script(stops::wild3Big, drawDiscards, {false, false, false, true, false, false});
    v.buttons.play[1]->press();
    v.reels.reel[3]->removeEventFilter(&counter);
    // Four free reels and the big-win draw. That draw is still made although its result is
    // ignored, so the random sequence is one shorter than usual, not two.
    QCOMPARE(g.fakes.random.draws, 5);
    QCOMPARE(v.spin.reelstop[3], qint16(9));
    // A win of 127 is above twice the stake, 50, and would be discarded by this draw if no reel
    // were held.
    QCOMPARE(v.spin.spinwin, 127);
    QCOMPARE(moves, 0);
    QCOMPARE(v.reels.reel[3]->pos(), restingAt);
    QCOMPARE(g.count(116), 4); // no stop sound for the held reel
    // Both hold arrays are clear although the reel still rests on the wild at stop 9. If that wild
    // set a new hold, the reel would never be released.
    QCOMPARE(v.hold.holdreel[3], qint16(0));
    QCOMPARE(v.hold.reelheld[3], qint16(0));
    QCOMPARE(v.player.games, 2);
    // Two stakes and one win: 1000 - 50 + 127 = 1077.
    QCOMPARE(v.player.bank, 1000 - 2 * stake + 127);

    // The spin after draws reel 3 afresh.
    g.fakes.random.draws = 0;
    g.script(stops::loss);
    v.buttons.play[1]->press();
    QCOMPARE(g.fakes.random.draws, 6);
    QCOMPARE(v.spin.reelstop[3], qint16(1));
}

// The limit is exclusive. For a stake of 25 a win of 50 stands even on a discarding draw, while 51
// stands or falls by the draw.
void TestSpinWindow::bigWinRule_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<double>("draw");
    QTest::addColumn<bool>("stands");
    QTest::newRow("twice the stake stands") << stops::win50 << drawDiscards << true;
    QTest::newRow("one more stands on a draw of 1") << stops::win51 << drawStands << true;
    QTest::newRow("one more is drawn again") << stops::win51 << drawDiscards << false;
    QTest::newRow("five scatters are drawn again") << stops::scatters5 << 0.2 << false; // a draw of 2
}

void TestSpinWindow::bigWinRule() {
    QFETCH(Stops, stops);
    QFETCH(double, draw);
    QFETCH(bool, stands);
    SpinGame g;
    Vel& v = g.v();
    g.script(stops, draw);
    // Outcomes are taken in order, so this one is used only after the first is discarded;
    // otherwise it stays in the queue.
    g.script(stops::win2); // the redraw, when there is one
    int resetYields = 0;
    g.pacer.onYield = [&](int) {
        // Selects the yields before the stake is booked and before the first reel frame. A
        // discarded outcome runs the reset again and adds three more, and since the game is not
        // yet booked, the player is charged and counted once.
        if (v.meters.pannomoney->isHidden() && g.pacer.sleeps.isEmpty() && v.player.games == 0) ++resetYields;
    };
    v.buttons.play[1]->press();
    // For an outcome that stands, the win is read from the spin, and the checks tie the total and
    // the credit to that figure. After a redraw it must be the 2 credits of stops::win2.
    const qint32 win = stands ? v.spin.spinwin : 2;
    QCOMPARE(g.fakes.random.draws, stands ? 6 : 12);
    QCOMPARE(v.spin.spinwin, win);
    QCOMPARE(v.player.games, 1);
    QCOMPARE(v.player.wager, stake);
    QCOMPARE(v.player.total, win);
    QCOMPARE(v.player.bank, 1000 - stake + win);
    QCOMPARE(resetYields, stands ? 3 : 6);
    QCOMPARE(g.pacer.sleeps.size(), 103); // the reels turn once, for the outcome that stands
    QCOMPARE(g.count(116), 5);
    if (!stands) {
        QCOMPARE(v.spin.reelstop[1], qint16(stops::win2[1]));
        QCOMPARE(v.series.freespinmode, qint16(0)); // a discarded award awards nothing
        QCOMPARE(v.player.howmanyspins, qint16(0));
    }
}

// The awards are worth 5, 10 and 20 times the stake of 25. All are above the big-win limit and
// reach the award because g.script, when given no draw, lets a big win stand.
void TestSpinWindow::freeSpinAward_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("win");
    QTest::newRow("3 scatters") << stops::scatters3 << 10 << 125;
    QTest::newRow("4 scatters") << stops::scatters4 << 20 << 250;
    QTest::newRow("5 scatters") << stops::scatters5 << 30 << 500;
}

void TestSpinWindow::freeSpinAward() {
    QFETCH(Stops, stops);
    QFETCH(int, announced);
    QFETCH(int, win);
    SpinGame g({{"howmanyspins", "4"}});
    Vel& v = g.v();
    // The clock is in milliseconds and moves on with each sleep. Starting off a whole second makes
    // the two ways of measuring the pause give different results.
    g.pacer.clock = 700; // the pause counts whole-second boundaries, not 5000 ms
    g.script(stops);
    QList<qint64> pauseClocks;
    int awardYield = 0;
    bool scattersAnimateInPause = true;
    g.pacer.onYield = [&](int n) {
        // The yields are told apart by what the spin has done so far: 103 sleeps with the stored
        // count still at 4 is the time between the last reel frame and the award, and a count of 5
        // means the award is under way.
        if (g.pacer.sleeps.size() == 103 && v.player.howmanyspins == 4) {
            pauseClocks.append(g.pacer.clock);
            scattersAnimateInPause = scattersAnimateInPause && v.timers.Timerscatters.isActive();
            // A failing QCOMPARE in here leaves only the lambda; the failure is recorded and the
            // spin runs on.
            QCOMPARE(v.series.freespinmode, qint16(0));
        } else if (v.player.howmanyspins == 5 && !awardYield) {
            awardYield = n;
            QCOMPARE(v.series.totalwin, win);
            QCOMPARE(v.series.freespinmode, qint16(0)); // still off during the award's own yields
        }
    };
    v.buttons.play[1]->press();

    // The animation ends at 700 + 1133 = 1833 ms; the pause lasts until the clock's second has moved on by 5.
    QVERIFY(!pauseClocks.isEmpty());
    const qint64 start = 700 + 1133;
    // Integer division gives the second the clock is in. The reels stop at 1833 ms, in second 1,
    // so the pause ends when second 6 begins, after about 4.2 seconds. The last yield but one must
    // still fall in second 5, which shows that the pause is not too long either.
    QCOMPARE(pauseClocks.last() / 1000 - start / 1000, 5);
    QCOMPARE(pauseClocks[pauseClocks.size() - 2] / 1000 - start / 1000, 4);
    QVERIFY(scattersAnimateInPause);
    QVERIFY(awardYield > 0);
    const QList<int> clips = g.clips();
    QVERIFY(clips.contains(118));
    QVERIFY(clips.indexOf(118) < clips.indexOf(117));
    QCOMPARE(clips.last(), 117);
    // Clip 117 is started as a loop, so it goes on after the press has returned.
    QVERIFY(g.fakes.sound.played.last().loop);
    QCOMPARE(g.pacer.sleeps.last(), 2000);

    QCOMPARE(v.player.howmanyspins, qint16(5));
    // The total is one above the number announced and the count of played spins starts at 1. For 3
    // scatters that is 11 and 1, whose difference is the 10 spins announced.
    QCOMPARE(int(v.series.freespinstotal), announced + 1);
    QCOMPARE(v.series.freespinsplayed, qint16(1));
    QCOMPARE(v.series.freespinmode, qint16(-1));
    QCOMPARE(v.series.totalwin, win);
    // The credit stays at 975 while the win is kept in totalwin, although the player's win total
    // below already includes it.
    QCOMPARE(v.player.bank, 1000 - stake); // the awarding spin's win waits for Take Win
    QCOMPARE(v.player.total, win);
    QCOMPARE(v.meters.spinsleft->caption(), "  Freegames Won = " + QString::number(announced));
    QVERIFY(!v.meters.spinsleft->isHidden());
    QCOMPARE(v.meters.LABWIN->caption(), plainCredit(win));
    QCOMPARE(v.meters.lblwin->caption(), dollarForm(win));
    QCOMPARE(v.meters.Lblcurrentwin->caption(), plainCredit(win));
    QVERIFY(v.meters.LABLASTBET->isHidden() && v.meters.lbllast->isHidden());
    QVERIFY(!v.meters.LABTHISWIN->isHidden() && !v.meters.Lblcurrentwin->isHidden());
    QVERIFY(menusDisabled(v));
    for (int i = 1; i <= 6; ++i)
        QVERIFY(v.buttons.play[i]->isHidden());
    for (int i = 1; i <= 5; ++i)
        QVERIFY(v.buttons.payline[i]->isHidden());
    for (SSCommand* b : {v.buttons.COINSIN, v.buttons.doublebutton, v.buttons.notes, v.buttons.autoplayon,
                         v.buttons.autoplayoff})
        QVERIFY(b->isHidden());
    // Checks the enabled state apart from the hidden one: both autoplay buttons are out of sight,
    // but only Auto On is left enabled.
    QVERIFY(!v.buttons.autoplayoff->isEnabled()); // Auto On is enabled again, hidden, as every spin ends
    QVERIFY(!v.KeyPreview);
    QVERIFY(!v.timers.tmrautospin.isActive());
    QVERIFY(v.timers.Timerwincounter.isActive()); // holds the display before the first free spin
    QVERIFY(v.timers.Timerscatters.isActive());
}

// Each list is the complete sequence for a spin. Clip 116 marks each reel's stop, and a scatter's
// clip follows the stop of its own reel: 119 for one on reel 1, then 120 to 123 for a second one
// on reels 2 to 5. A closing 104 belongs to the win.
void TestSpinWindow::reelSounds_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<QList<int>>("clips");
    const int S = 116;
    // A loss has no clip of its own, so the sequence ends with the fifth stop.
    QTest::newRow("no scatter") << stops::loss << QList<int>{124, S, S, S, S, S};
    QTest::newRow("scatter on reel 1") << Stops{0, 1, 3, 1, 1, 1} << QList<int>{124, S, 119, S, S, S, S};
    // The scatter on reel 4 gets no clip here, while the same stop does when reel 1 has shown one.
    // The 104 at the end is the win sound of this outcome.
    QTest::newRow("lone scatter on reel 4 is silent")
        << Stops{0, 2, 3, 1, 5, 1} << QList<int>{124, S, S, S, S, S, 104};
    QTest::newRow("scatters on reels 1 and 2")
        << Stops{0, 1, 7, 1, 1, 1} << QList<int>{124, S, 119, S, 120, S, S, S, 104};
    QTest::newRow("scatters on reels 1 and 3")
        << Stops{0, 1, 3, 12, 1, 1} << QList<int>{124, S, 119, S, S, 121, S, S, 104};
    QTest::newRow("scatters on reels 1 and 4")
        << Stops{0, 1, 3, 1, 5, 1} << QList<int>{124, S, 119, S, S, S, 122, S, 104};
    QTest::newRow("scatters on reels 1 and 5")
        << Stops{0, 1, 3, 1, 1, 7} << QList<int>{124, S, 119, S, S, S, S, 123, 104};
}

void TestSpinWindow::reelSounds() {
    QFETCH(Stops, stops);
    QFETCH(QList<int>, clips);
    SpinGame g;
    g.script(stops);
    g.v().buttons.play[1]->press();
    QCOMPARE(g.clips(), clips);
}

// One sample for each clip, not the limits between them: moving a limit without crossing one of
// these amounts leaves the test passing. From 51 upwards the wins are above twice the stake and
// stand on the default draw.
void TestSpinWindow::winSizeSounds_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("clip");
    QTest::newRow("2") << stops::win2 << 2 << 101;
    QTest::newRow("30") << stops::win30 << 30 << 104;
    QTest::newRow("51") << stops::win51 << 51 << 107;
    QTest::newRow("120") << stops::win120 << 120 << 108;
    QTest::newRow("300") << stops::win300 << 300 << 111;
    QTest::newRow("600") << stops::win600 << 600 << 113;
}

void TestSpinWindow::winSizeSounds() {
    QFETCH(Stops, stops);
    QFETCH(int, win);
    QFETCH(int, clip);
    SpinGame g;
    g.script(stops);
    g.v().buttons.play[1]->press();
    QCOMPARE(g.v().spin.spinwin, win);
    // The win's clip comes last, after the reel stops, and the next check makes sure it is played
    // once.
    QCOMPARE(g.clips().last(), clip);
    QCOMPARE(g.count(clip), 1);
}

void TestSpinWindow::freeSpinIsSilent() {
    SpinGame g;
    Vel& v = g.v();
    // The series is set by hand, without an awarding spin. After this spin 6 of 11 are played, so
    // it does not reach the end of the series.
    v.series.freespinmode = -1;
    v.series.freespinstotal = 11;
    v.series.freespinsplayed = 5;
    v.linebet = 1;
    // Pushes the five reel draws directly instead of calling g.script, so further draws come from
    // the fallback and their number is left open. In a paid spin these stops would sound 119, 120
    // and 104.
    for (int r = 1; r <= 5; ++r)
        g.fakes.random.script.push_back(fractionFor(Stops{0, 1, 7, 1, 1, 1}[r])); // two scatters, a win
    g.fakes.random.fallback = [] { return 0.0; }; // the multiplier, when drawn, and the big-win draw
    // In a paid spin this button would bet 3 per line; the checks below show that it neither
    // changes the line bet nor takes a stake.
    v.buttons.play[3]->press();
    QVERIFY(g.clips().isEmpty());
    QCOMPARE(v.player.bank, 1000); // no stake in a free spin
    QCOMPARE(v.player.games, 0);
    QCOMPARE(v.linebet, qint16(1)); // the press keeps the line bet
    QCOMPARE(v.series.freespinsplayed, qint16(6));
}

// A higher speed number turns more slowly, with smaller steps and longer sleeps: speed 1 takes 103
// x 11 = 1133 ms and speed 10 takes 167 x 28 = 4676 ms. A number without a setting of its own
// falls back to that of speed 1.
void TestSpinWindow::reelFrames_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("sleep");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("spindelay");
    QTest::newRow("1") << 1 << 103 << 11 << 1400 << 10;
    QTest::newRow("2") << 2 << 143 << 14 << 1000 << 12;
    QTest::newRow("4") << 4 << 145 << 18 << 800 << 14;
    QTest::newRow("8") << 8 << 139 << 24 << 600 << 16;
    QTest::newRow("10") << 10 << 167 << 28 << 400 << 18;
    QTest::newRow("unknown speed 3 turns as 1") << 3 << 103 << 11 << 1400 << 10;
}

// Each frame's strip positions are in place when the frame sleeps, and the reels end on their stops.
void TestSpinWindow::reelFrames() {
    QFETCH(int, speed);
    QFETCH(int, frames);
    QFETCH(int, sleep);
    QFETCH(int, step);
    QFETCH(int, spindelay);
    SpinGame g({{"reelspeed", QString::number(speed)}});
    Vel& v = g.v();
    const Stops s = stops::loss;
    g.script(s);
    QList<std::array<int, 6>> at;
    // Reads the five positions at each sleep, so at[i] is what the player sees during frame i.
    g.pacer.onSleep = [&](int) {
        std::array<int, 6> y{};
        for (int r = 1; r <= 5; ++r)
            y[r] = v.reels.reel[r]->y();
        at.append(y);
    };
    v.buttons.play[1]->press();
    QCOMPARE(g.pacer.sleeps.size(), frames);
    // The count of this one duration equals the count of all sleeps, so each frame lasted the same
    // time.
    QCOMPARE(g.pacer.sleeps.count(sleep), frames);
    // A stop is 1875 twips high, and the strip is moved up by that much for each stop number. px
    // turns twips into the pixels that y() reports.
    const int top1 = -1875 * s[1];
    // The positions of one pass, from 4050 twips above the target up to the last step that does
    // not go beyond it. A step of 1400 gives 4050 / 1400 + 1 = 3 positions, at -4050, -2650 and
    // -1250, so six passes take 18 frames; a step of 400 gives 11 positions and 66 frames.
    const int perPass = 4050 / step + 1;
    // Reel 1 turns six passes, drawn 600 twips below the loop position; the others turn with it.
    for (int i = 0; i < 6 * perPass; ++i) {
        // All five reels are measured from the target of reel 1 while it turns; their own stops
        // matter only later, when they settle.
        const int p = top1 - 4050 + step * (i % perPass);
        QCOMPARE(at[i][1], px(p + 600));
        for (int r = 2; r <= 5; ++r)
            QCOMPARE(at[i][r], px(p));
    }
    // Its first settle frame jumps to 540 twips below its target.
    QCOMPARE(at[6 * perPass][1], px(top1 + 540));
    // In the last frame each reel rests on its own stop, with no offset left.
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(at.last()[r], px(-1875 * s[r]));
    QCOMPARE(int(v.spindelay), spindelay);
}

// Only a stored -1 keeps the notice away. Nothing, 0 and unreadable text all count as not yet
// seen.
void TestSpinWindow::autoplayNotice_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("closed"); // the game is closed while the notice is up
    QTest::newRow("nothing stored") << QString() << true << false;
    QTest::newRow("0 stored") << "0" << true << false;
    QTest::newRow("text stored") << "seen" << true << false;
    QTest::newRow("-1 stored") << "-1" << false << false;
    QTest::newRow("closed during the notice") << QString() << true << true;
}

void TestSpinWindow::autoplayNotice() {
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    QFETCH(bool, closed);
    SpinGame g;
    Vel& v = g.v();
    const QString key = MemorySettings::path("velnote", "notice", "autoplay");
    // A null string means that no value is stored at all, which is not the same as storing an
    // empty one.
    if (!stored.isNull()) g.fakes.settings.values.insert(key, stored);
    bool spunAfterNotice = true;
    // Runs while the box is up. No draws yet means that the notice came before the first spin, and
    // closing the game here puts the close in the middle of the Auto On press.
    g.fakes.dialogs.onBox = [&](const RecordingDialogs::Box&) {
        spunAfterNotice = g.fakes.random.draws == 0;
        if (closed) v.close();
    };
    g.script(stops::win2); // a win ends the run of presses and leaves the next spin to the tick
    v.buttons.autoplayon->press();
    if (closed) {
        // The press goes on after the box returns and has to notice that the game was closed: no
        // spin, no mode and no timer may follow.
        QVERIFY(v.isUnloaded());
        QCOMPARE(v.player.games, 0);
        QCOMPARE(v.autoplaymode, qint16(0));
        QVERIFY(!v.timers.tmrautospin.isActive());
        return;
    }
    QCOMPARE(g.fakes.dialogs.boxes.size(), shown ? 1 : 0);
    if (shown) {
        const auto& box = g.fakes.dialogs.boxes.first();
        QCOMPARE(box.kind, QString("information"));
        QCOMPARE(box.title, QString("Velora"));
        QCOMPARE(box.text, QString(" ..............PLEASE READ.................\r"
                                   " When you use this function all other Functions are\r"
                                   "   unavailable to you until you turn the Autoplay OFF \r"
                                   " To turn Autoplay OFF Click on the Autoplayoff button.\r"
                                   "  \r"
                                   "  This message will not appear again"));
        QVERIFY(spunAfterNotice);
    }
    // The mark is written even if the store held 0 or text before, so the next run finds a
    // readable -1.
    QCOMPARE(g.fakes.settings.values.value(key), QString("-1"));
    QCOMPARE(v.player.games, 1);
    QCOMPARE(v.autoplaymode, qint16(10));
    QVERIFY(v.timers.tmrautospin.isActive());
    QVERIFY(menusDisabled(v));
    QVERIFY(!v.buttons.autoplayoff->isHidden() && v.buttons.autoplayoff->isEnabled());
    QVERIFY(v.buttons.autoplayon->isHidden());
    QVERIFY(!v.KeyPreview);
    QVERIFY(betButtonsDisabled(v));
    QVERIFY(!v.buttons.doublebutton->isEnabled());

    // Not again in this run while the store holds nothing readable.
    v.autoplayoff_Click();
    // Makes the stored mark unreadable again. The second press still shows no box, so the game
    // also remembers within the run that the notice is done, whether it was shown or found marked
    // as seen.
    g.fakes.settings.values.insert(key, "x");
    g.script(stops::win2);
    v.buttons.autoplayon->press();
    QCOMPARE(g.fakes.dialogs.boxes.size(), shown ? 1 : 0);
    QCOMPARE(v.player.games, 2);
}

// Losing autoplay spins follow one another inside the one press, with a yield before each repeat at a line
// bet of 1, from the same stack frame.
void TestSpinWindow::autoplayRepeatsLosingSpins() {
    SpinGame g({{"bank", "1000"}});
    Vel& v = g.v();
    g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
    g.script(stops::loss);
    g.script(stops::loss);
    g.script(stops::win2);
    QList<const void*> frames;
    // The hook receives an address from the stack frame that runs the spin. If a repeat were a
    // nested call its frame would lie at another address, and a long losing run would use up the
    // stack.
    v.spinExtentHook = [&](bool begins, const void* frame) {
        if (begins) frames.append(frame);
    };
    v.buttons.autoplayon->press();
    QCOMPARE(v.player.games, 3);
    // Three stakes and the last win: 1000 - 75 + 2 = 927. The win ends the run.
    QCOMPARE(v.player.bank, 1000 - 3 * stake + 2);
    QCOMPARE(g.fakes.random.draws, 18);
    // Six yields for each spin and one before each of the two repeats, 20 together.
    QCOMPARE(g.pacer.yields, 3 * 6 + 2);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[1], frames[0]);
    QCOMPARE(frames[2], frames[0]);
    QCOMPARE(g.count(124), 3);
}

void TestSpinWindow::autoplayWinWaitsForTheTick() {
    SpinGame g;
    Vel& v = g.v();
    g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
    g.script(stops::win2);
    v.buttons.autoplayon->press();
    QCOMPARE(v.player.games, 1);
    QCOMPARE(v.autospinwait, qint16(15));
    // The counters are set by hand and the tick is called directly, so the wait is tested without
    // real time passing. 14 is still below the wait of 15, and 15 is enough.
    v.flashticks = 14; // the display has not run long enough
    v.tmrautospin_Timer();
    QCOMPARE(v.player.games, 1);
    QCOMPARE(g.fakes.random.draws, 6);
    v.flashticks = 15;
    const int yieldsBefore = g.pacer.yields;
    g.script(stops::win2);
    v.tmrautospin_Timer();
    QCOMPARE(v.player.games, 2);
    QCOMPARE(g.pacer.yields - yieldsBefore, 1 + 6); // a line bet of 1 yields before the press
    QCOMPARE(v.autospinwait, qint16(15));
    QCOMPARE(v.flashticks, qint16(0));
    // Autoplay off: the tick presses nothing.
    v.autoplayoff_Click();
    v.flashticks = 30;
    // flashticks is well past the wait, so the mode alone holds the tick back.
    v.tmrautospin_Timer();
    QCOMPARE(v.player.games, 2);
}

// atYield counts from the press or tick. Yields 1 to 6 belong to the first spin and 7 comes before
// the repeat press, when the repeat is already decided; the tick's own yield comes before its
// press and can still stop it.
void TestSpinWindow::autoOffDuringSpin_data() {
    QTest::addColumn<bool>("inTick"); // the press comes from the autoplay tick, after a win
    QTest::addColumn<int>("atYield");
    QTest::addColumn<int>("games");
    QTest::newRow("while the reels are prepared") << false << 2 << 1;
    QTest::newRow("after the spin") << false << 6 << 1;
    QTest::newRow("before the repeat press") << false << 7 << 2; // that one further spin still runs
    QTest::newRow("in the autoplay tick's yield before its press") << true << 1 << 1;
}

void TestSpinWindow::autoOffDuringSpin() {
    QFETCH(bool, inTick);
    QFETCH(int, atYield);
    QFETCH(int, games);
    SpinGame g;
    Vel& v = g.v();
    g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
    if (inTick) {
        g.script(stops::win2); // a win leaves the next spin to the tick
        v.buttons.autoplayon->press();
        QCOMPARE(v.player.games, 1);
        // Makes the tick due, as though the win had been on display long enough.
        v.flashticks = v.autospinwait;
    }
    // Two losses are queued so that an autoplay run which failed to stop would have outcomes to go
    // on with, and would show up in the games count.
    g.script(stops::loss);
    g.script(stops::loss);
    // In the tick row yields have already been spent on the first spin, so the target is counted
    // from here.
    const int from = g.pacer.yields;
    g.pacer.onYield = [&](int n) {
        if (n == from + atYield) v.buttons.autoplayoff->press();
    };
    if (inTick)
        v.tmrautospin_Timer();
    else
        v.buttons.autoplayon->press();
    QCOMPARE(v.player.games, games);
    QCOMPARE(v.autoplaymode, qint16(0));
    QVERIFY(!v.timers.tmrautospin.isActive());
    QVERIFY(betButtonsEnabled(v));
    QVERIFY(menusEnabled(v));
    QVERIFY(!v.buttons.autoplayon->isHidden() && v.buttons.autoplayon->isEnabled());
    QVERIFY(v.buttons.autoplayoff->isHidden());
    // In all rows the window ends idle, so switching off in the middle of a spin leaves no button
    // or menu locked.
    QVERIFY(!v.spinRunning);
}

void TestSpinWindow::autoplayEndsWhenCreditRunsShort() {
    // The credit covers exactly two stakes. After two losses it is 0, and the repeat press is
    // refused like a press by hand, which also ends autoplay.
    SpinGame g({{"bank", "50"}});
    Vel& v = g.v();
    g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
    g.script(stops::loss);
    g.script(stops::loss);
    v.buttons.autoplayon->press();
    QCOMPARE(v.player.games, 2);
    QCOMPARE(v.player.bank, 0);
    QCOMPARE(g.clips().last(), 125);
    QVERIFY(!v.meters.pannomoney->isHidden());
    QCOMPARE(v.autoplaymode, qint16(0));
    QVERIFY(!v.buttons.autoplayon->isHidden() && v.buttons.autoplayon->isEnabled());
    QVERIFY(v.buttons.autoplayoff->isHidden());
    QVERIFY(!v.timers.tmrautospin.isActive());
    QVERIFY(menusEnabled(v));
    QVERIFY(v.KeyPreview);
    QVERIFY(betButtonsEnabled(v));
}

// Each of the six sources meets three ways of starting a spin, each with a small win and with an
// award, and one losing autoplay spin: 6 x 7 rows, and one more for the space bar, 43 in all. The
// awarding rows add the yields of the pause and of the award.
void TestSpinWindow::pressesInsideASpinChangeNothing_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("start");
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("bank");
    const QStringList sources = {"space",      "autoplay tick", "free-spin launch",
                                 "bet button", "Auto On",       "menus"};
    for (const QString& source : sources) {
        for (const char* start : {"click", "space", "autoplay tick"}) {
            QTest::addRow("%s in a %s spin", qPrintable(source), start)
                << source << QString(start) << stops::win2 << 1000;
            QTest::addRow("%s in an awarding %s spin", qPrintable(source), start)
                << source << QString(start) << stops::scatters3 << 1000;
        }
        // A loss sets the display clock past the autoplay wait while the spin still runs, and its repeat
        // press adds a second spin.
        QTest::addRow("%s in a losing autoplay spin", qPrintable(source))
            << source << QString("autoplay tick") << stops::loss << 1000;
    }
    // The stake leaves no credit for another spin: the space bar's credit check must not fire inside the
    // spin.
    QTest::newRow("space in a spin that takes the whole credit") << "space"
                                                                 << "click" << stops::win2 << 25;
}

// Every source of a spin, delivered inside each yield of a running spin, changes nothing at all.
void TestSpinWindow::pressesInsideASpinChangeNothing() {
    QFETCH(QString, source);
    QFETCH(QString, start);
    QFETCH(Stops, stops);
    QFETCH(int, bank);
    SpinGame g({{"bank", QString::number(bank)}});
    Vel& v = g.v();
    g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
    // Picks the action once, before the spin starts, by calling the outer lambda on the spot. The
    // tick and launch handlers are called directly, so they arrive even when their timers are not
    // running.
    const std::function<void()> deliver = [&]() -> std::function<void()> {
        if (source == "space")
            return [&] {
                qint16 key = 32;
                v.Form_KeyPress(key);
            };
        if (source == "autoplay tick") return [&] { v.tmrautospin_Timer(); };
        if (source == "free-spin launch") return [&] { v.Timerrespin_Timer(); };
        if (source == "bet button") return [&] { v.buttons.play[4]->press(); };
        if (source == "Auto On") return [&] { v.buttons.autoplayon->press(); };
        return [&] {
            for (QAction* m : {v.menus.mnuabout, v.menus.mnuptble, v.menus.mnuplayer, v.menus.Mnupaylines})
                m->trigger();
        };
    }();
    g.script(stops);
    // After a loss the repeat press starts a second spin within the same tick, and the queued win
    // ends that run. Only the autoplay start uses this outcome.
    const bool repeated =
        stops == stops::loss; // under autoplay: the repeat press runs a winning spin after it
    if (repeated) g.script(stops::win2);
    int spins = 0, depth = 0, maxDepth = 0;
    // Counts spins and how deeply they nest. A spin started inside another would raise maxDepth to
    // 2.
    v.spinExtentHook = [&](bool begins, const void*) {
        if (begins) {
            ++spins;
            maxDepth = std::max(maxDepth, ++depth);
        } else {
            --depth;
        }
    };
    bool inside = false;
    int deliveries = 0;
    QString firstChange;
    g.pacer.onYield = [&](int n) {
        // A delivery may yield itself, and without the flag that yield would deliver again without
        // end. Yields outside a spin, such as the tick's own before its press, are skipped because
        // a press there may rightly start something.
        if (inside || !v.spinRunning) return;
        inside = true;
        const QStringList before = observable(g);
        deliver();
        ++deliveries;
        const QStringList after = observable(g);
        inside = false;
        // Keeps the first difference only, since later ones may just follow from it. The message
        // names the yield and the value before and after.
        if (after != before && firstChange.isEmpty())
            for (int i = 0; i < before.size(); ++i)
                if (before[i] != after[i]) {
                    firstChange = QString("yield %1: %2 became %3").arg(n).arg(before[i], after[i]);
                    break;
                }
    };
    if (start == "click") {
        v.buttons.play[1]->press();
    } else if (start == "space") {
        qint16 key = 32;
        v.Form_KeyPress(key);
    } else {
        v.autoplaymode = 10;
        // Sets the wait and the display clock equal, so the tick is due and presses at once.
        v.flashticks = v.autospinwait = 15;
        v.timers.tmrautospin.start();
        v.tmrautospin_Timer();
    }
    QVERIFY2(firstChange.isEmpty(), qPrintable(firstChange));
    // Guards against passing without a test: each spin has at least six yields, and each must have
    // received a delivery.
    QVERIFY(deliveries >= 6);
    const int wanted = repeated ? 2 : 1;
    QCOMPARE(spins, wanted);
    QCOMPARE(maxDepth, 1);
    QCOMPARE(g.fakes.random.draws, 6 * wanted);
    QCOMPARE(v.player.games, wanted);
    // For a small win 1000 - 25 + 2 = 977, for a loss and its repeat 1000 - 50 + 2 = 952. An award
    // leaves 975, because its win stays out of the credit until it is taken.
    QCOMPARE(v.player.bank, qint32(bank - wanted * stake + (stops == stops::scatters3 ? 0 : 2)));
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included here, after the class is complete.
VELORA_TEST_MAIN(TestSpinWindow)
#include "test_spin_window.moc"
