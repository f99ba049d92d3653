// Every input a player (or a timer, or the desktop) can send, delivered inside every yield of every procedure
// that yields. Whatever arrives and whenever, the books balance afterwards, no money is made or lost, and the
// window is left in a state the game can go on from.
#include "platform/realservices.h"
#include "spingame.h"
#include "tickdriver.h"
#include "watchdog.h"
#include "windows/aboutvel.h"
#include "windows/frmveloptions.h"
#include "windows/sidewindows.h"
#include "windows/velpays.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <limits>

using namespace velora;
using namespace velora::test;

namespace {

// A click as the player can make one: only on a button that is shown and enabled, in a window that takes
// input. An option takes a click on its indicator, at its left.
void click(QAbstractButton* b) {
    if (!b || !b->isVisibleTo(b->window()) || !b->isEnabled()) return;
    if (qobject_cast<QRadioButton*>(b))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

void trigger(QAction* a) {
    if (a && a->isVisible() && a->isEnabled()) a->trigger();
}

// The space bar as the window's key filter hands it on: never while the window is disabled.
void spaceBar(Vel& v) {
    if (!v.isWindowEnabled()) return;
    qint16 key = 32;
    v.Form_KeyPress(key);
}

QWidget* openSideWindow(Vel& v) {
    if (!v.side) return nullptr;
    if (v.side->frmveloptions) return v.side->frmveloptions;
    if (v.side->aboutvel) return v.side->aboutvel;
    if (v.side->velpays) return v.side->velpays;
    return nullptr;
}

// The seat's money outside the credit: what an open gamble holds, the unpaid series total, a win in flight.
qint64 heldOutside(const Vel& v) {
    return (v.ledger.riskOpen() ? qint64(v.ledger.riskStake()) : 0) + v.series.totalwin +
           v.ledger.pendingWin();
}

// The books as an outsider keeps them, from the record's own fields: valid while no card bet was lost.
struct Books {
    qint64 bank = 0, held = 0, invested = 0, wager = 0, total = 0;
    static Books of(const Vel& v) {
        return {v.player.bank, heldOutside(v), v.player.amountinvested, v.player.wager, v.player.total};
    }
    // What the credit plus what is held should be now, had the movements since `start` all been booked.
    qint64 owed(const Books& start) const {
        return start.bank + start.held + (invested - start.invested) - (wager - start.wager) +
               (total - start.total);
    }
};

// A seat's books as saved.
Books storedBooks(const MemorySettings& store, const QString& seat) {
    auto value = [&](const char* key) {
        return store.values.value(MemorySettings::path("velplay", "player" + seat, key)).toLongLong();
    };
    return {value("bank"), 0, value("amountinvested"), value("wager"), value("total")};
}

// Whether the window is in a state the game can go on from; empty when it is.
QString stateFault(Vel& v) {
    if (!v.ledger.balanced() || v.ledger.imbalances) return QString("the books do not balance");
    if (v.isUnloaded()) {
        if (v.ledger.riskOpen() || v.series.totalwin || v.ledger.pendingWin())
            return QString("closed with money left outside the credit");
        for (const GameTimer* t :
             {&v.timers.tmrlineflash, &v.timers.Timerscatters, &v.timers.Timer4, &v.timers.timerwild,
              &v.timers.Timerwincounter, &v.timers.Timerrespin, &v.timers.tmrautospin})
            if (t->isActive()) return QString("a timer runs after the close");
        return {};
    }
    if (v.spinRunning || v.cardBetRunning || v.awardPause || v.viewerEntering || v.seatSwitching)
        return QString("a procedure's mark was left set");
    const bool panel = !v.gamble.pandouble->isHidden();
    if (panel != v.ledger.riskOpen()) return QString("the gamble panel and the amount at risk disagree");
    if (panel || v.viewerOpen || v.series.freespinmode) {
        for (int i = 1; i <= 6; ++i)
            if (v.buttons.play[i]->isVisibleTo(&v) && v.buttons.play[i]->isEnabled())
                return QString("a bet button is offered with the gamble, the viewer or a series running");
        for (int i = 1; i <= 5; ++i)
            if (v.buttons.payline[i]->isVisibleTo(&v) && v.buttons.payline[i]->isEnabled())
                return QString("a line button is offered with the gamble, the viewer or a series running");
    }
    if (panel && v.viewerOpen) return QString("the viewer is open over the gamble");
    return {};
}

enum class Source {
    Bet,
    Lines,
    Coin,
    Banknote,
    AutoOn,
    AutoOff,
    DoubleUp,
    CardBet,
    Collect,
    TakeWin,
    ViewerEnter,
    ViewerLeave,
    Marker,
    MenuAbout,
    MenuPaytable,
    MenuOptions,
    MenuExit,
    Close,
    Key,
    DisplayTick,
    SpinTick,
    SideControl,
    SideClose,
    Count
};

const char* sourceName(Source s) {
    static const char* names[] = {"bet",
                                  "lines",
                                  "coin",
                                  "banknote",
                                  "auto on",
                                  "auto off",
                                  "double up",
                                  "card bet",
                                  "gamble collect",
                                  "take win",
                                  "viewer in",
                                  "viewer out",
                                  "marker",
                                  "about menu",
                                  "pay table menu",
                                  "options menu",
                                  "exit menu",
                                  "close",
                                  "space bar",
                                  "display tick",
                                  "spin tick",
                                  "side window control",
                                  "side window close"};
    static_assert(std::size(names) == size_t(Source::Count));
    return names[int(s)];
}

void deliver(Vel& v, Source s) {
    switch (s) {
    case Source::Bet:
        click(v.buttons.play[2]);
        break;
    case Source::Lines:
        click(v.buttons.payline[2]);
        break;
    case Source::Coin:
        click(v.buttons.COINSIN);
        break;
    case Source::Banknote:
        click(v.buttons.notes);
        break;
    case Source::AutoOn:
        click(v.buttons.autoplayon);
        break;
    case Source::AutoOff:
        click(v.buttons.autoplayoff);
        break;
    case Source::DoubleUp:
        click(v.buttons.doublebutton);
        break;
    case Source::CardBet:
        click(v.gamble.betred);
        break;
    case Source::Collect:
        click(v.gamble.cancelbet);
        break;
    case Source::TakeWin:
        click(v.buttons.takewin);
        break;
    case Source::ViewerEnter:
        trigger(v.menus.Mnupaylines);
        break;
    case Source::ViewerLeave:
        click(v.buttons.Btnreturn2game);
        break;
    case Source::Marker:
        if (v.markers.lin[7]->isVisibleTo(&v)) v.lin_MouseMove(7);
        break;
    case Source::MenuAbout:
        trigger(v.menus.mnuabout);
        break;
    case Source::MenuPaytable:
        trigger(v.menus.mnuptble);
        break;
    case Source::MenuOptions:
        trigger(v.menus.mnuplayer);
        break;
    case Source::MenuExit:
        trigger(v.menus.mnuexit);
        break;
    case Source::Close:
        v.close();
        break;
    case Source::Key:
        spaceBar(v);
        break;
    case Source::DisplayTick: // a tick already queued when its timer was stopped
        v.Timerwincounter_Timer();
        v.tmrlineflash_Timer();
        break;
    case Source::SpinTick:
        v.Timerrespin_Timer();
        v.tmrautospin_Timer();
        break;
    case Source::SideControl:
        if (v.side && v.side->frmveloptions) click(v.side->frmveloptions->machine[2]);
        if (v.side && v.side->aboutvel) click(v.side->aboutvel->cmdkorab);
        if (v.side && v.side->velpays) click(v.side->velpays->btnunloadpays);
        break;
    case Source::SideClose:
        if (QWidget* w = openSideWindow(v)) w->close();
        break;
    case Source::Count:
        break;
    }
}

// A game at rest with seat 1 at a credit of 1000, 25 lines at 1 credit, count-up on, every timer ticking as
// time would (also inside yields), and seat 2 on record.
struct Rig {
    SpinGame g{{{"winroll", "1"}}};
    Vel& v = g.v();
    TickDriver driver{v, g.pacer};
    QRandomGenerator generator{20261219};
    int target = -1;
    Source source = Source::Count;
    bool inside = false; // the input arrives at one yield, once
    QString firstFault;
    QString seatAtClose; // the seat held at the first yield of the shut-down

    Rig() {
        g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
        g.fakes.settings.values.insert(MemorySettings::path("velplay", "player2", "bank"), "500");
        g.fakes.random.fallback = [this] { return generator.generateDouble(); };
        g.pacer.onYield = [this](int n) {
            if (v.shutDownStarted() && seatAtClose.isEmpty()) seatAtClose = v.mod.playernumber;
            driver.fireDue();
            if (n == target && !inside) {
                inside = true;
                deliver(v, source);
            }
        };
    }
    // Lets the game come to rest: side windows closed, autoplay off, the gamble collected, a series taken,
    // timers run out.
    void settle() {
        target = -1;
        for (int i = 0; i < 1200 && !v.isUnloaded(); ++i) {
            if (QWidget* w = openSideWindow(v)) w->close();
            if (v.autoplaymode) v.autoplayoff_Click();
            if (!v.gamble.pandouble->isHidden() && !v.spinRunning) v.gamble.cancelbet->press();
            click(v.buttons.Btnreturn2game);
            click(v.buttons.takewin);
            driver.step();
        }
    }
};

struct Procedure {
    const char* name;
    std::function<void(Rig&)> prepare; // brings the game to the procedure's start, nothing delivered
    std::function<void(Rig&)> run;
};

void winningSpin(Rig& r) {
    r.g.script(stops::win30);
    r.v.buttons.play[1]->press();
}

void openedGamble(Rig& r) {
    winningSpin(r);
    r.v.buttons.doublebutton->press();
}

void awardedSeries(Rig& r) {
    r.g.script(stops::scatters3);
    r.v.buttons.play[1]->press();
}

// Plays the series out on the fake clock, until its total waits for Take Win.
void playSeries(Rig& r) {
    for (int i = 0; i < 4000 && (r.v.series.freespinmode || r.v.spinRunning) && !r.v.isUnloaded(); ++i)
        r.driver.step();
}

// Between two free spins either the hold runs or the launcher does, except inside the yield of the tick
// that ends the hold, before it starts the launcher.
bool inHoldsLastYield(Vel& v) {
    return v.series.freespinmode == -1 && !v.spinRunning && !v.timers.Timerwincounter.isActive() &&
           !v.timers.Timerrespin.isActive();
}

const QList<Procedure>& procedures() {
    static const QList<Procedure> all = {
        {"winning spin", [](Rig&) {}, winningSpin},
        {"losing spin and its reset",
         [](Rig& r) {
             winningSpin(r);
             for (int i = 0; i < 10; ++i)
                 r.driver.step(); // the count-up and the line display are running
         },
         [](Rig& r) {
             r.g.script(stops::loss);
             r.v.buttons.play[1]->press();
         }},
        {"award pause", [](Rig&) {}, awardedSeries},
        {"free spins", awardedSeries, playSeries},
        {"count-up and line display ticks", winningSpin,
         [](Rig& r) {
             for (int i = 0; i < 60; ++i)
                 r.driver.step();
         }},
        {"viewer entering", winningSpin, [](Rig& r) { r.v.Mnupaylines_Click(); }},
        {"viewer leaving",
         [](Rig& r) {
             winningSpin(r);
             r.v.Mnupaylines_Click();
         },
         [](Rig& r) { r.v.Btnreturn2game_Click(); }},
        {"gamble opening", winningSpin, [](Rig& r) { r.v.buttons.doublebutton->press(); }},
        {"won card bet", openedGamble,
         [](Rig& r) {
             r.g.fakes.random.script.push_back(0.6); // a red card
             r.v.gamble.betred->press();
         }},
        {"lost card bet", openedGamble,
         [](Rig& r) {
             r.g.fakes.random.script.push_back(0.85); // a black card
             r.v.gamble.betred->press();
         }},
        {"take win",
         [](Rig& r) {
             awardedSeries(r);
             playSeries(r);
         },
         [](Rig& r) { r.v.takewin_Click(); }},
        {"seat switch",
         [](Rig& r) {
             winningSpin(r);
             r.v.mnuplayer_Click();
         },
         [](Rig& r) {
             if (r.v.side && r.v.side->frmveloptions) r.v.side->frmveloptions->machine_Click(2);
         }},
        {"shut-down", winningSpin, [](Rig& r) { r.v.close(); }},
        {"shut-down under the options window",
         [](Rig& r) {
             winningSpin(r);
             r.v.mnuplayer_Click();
         },
         [](Rig& r) { r.v.close(); }},
        {"exit", winningSpin, [](Rig& r) { r.v.mnuexit_Click(); }},
    };
    return all;
}

// The yields to deliver at: all of a short procedure's, else the first and last ones and some between.
QList<int> targets(int yields) {
    QList<int> out;
    for (int n = 1; n <= yields; ++n)
        if (yields <= 16 || n <= 6 || n > yields - 6 || n % (yields / 6 + 1) == 0) out.append(n);
    return out;
}

} // namespace

class TestInputsInYields : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { art::load(); }
    // First: once a game has shut down, the application's event loops end as they start, boxes' included.
    void aboutBoxAndItsCloseAtOnce_data();
    void aboutBoxAndItsCloseAtOnce();
    void everyInputInEveryYield_data();
    void everyInputInEveryYield();
    void reportedFaults_data();
    void reportedFaults();
    void refusals_data();
    void refusals();
    void newSpinResetStopsTheLauncherAndTheCountUp_data();
    void newSpinResetStopsTheLauncherAndTheCountUp();
    void freeSpinSkipsTheNormalSpinSteps();
};

void TestInputsInYields::everyInputInEveryYield_data() {
    QTest::addColumn<int>("procedure");
    QTest::addColumn<int>("source");
    for (int p = 0; p < procedures().size(); ++p)
        for (int s = 0; s < int(Source::Count); ++s)
            QTest::addRow("%s: %s", procedures()[p].name, sourceName(Source(s))) << p << s;
}

void TestInputsInYields::everyInputInEveryYield() {
    QFETCH(int, procedure);
    QFETCH(int, source);
    const Procedure& proc = procedures()[procedure];

    // The procedure undisturbed: how many times it yields.
    int yields = 0;
    {
        Rig calm;
        proc.prepare(calm);
        QVERIFY2(stateFault(calm.v).isEmpty(), qPrintable(stateFault(calm.v)));
        const int before = calm.g.pacer.yields;
        proc.run(calm);
        yields = calm.g.pacer.yields - before;
        QVERIFY2(stateFault(calm.v).isEmpty(), qPrintable(stateFault(calm.v)));
    }
    // A procedure that does not yield meets the input right after it.
    for (int at : yields ? targets(yields) : QList<int>{0}) {
        Rig r;
        proc.prepare(r);
        const Books start = Books::of(r.v);
        const Books seat1Stored{1000, 0, 0, 0, 0};
        const Books seat2{500, 0, 0, 0, 0};
        r.source = Source(source);
        r.target = r.g.pacer.yields + at;
        proc.run(r);
        if (at == 0) deliver(r.v, r.source);
        QString fault = stateFault(r.v);
        if (fault.isEmpty()) {
            r.settle();
            fault = stateFault(r.v);
        }
        // No card bet ran but the procedure's own: the books can be kept from the record's fields alone.
        const Books end = Books::of(r.v);
        const Books& from = r.v.mod.playernumber == "1" ? start : seat2;
        if (fault.isEmpty() && end.total < from.total) fault = QString("the total won fell");
        // What the close saved stands: no seat is switched in behind it.
        if (fault.isEmpty() && r.v.isUnloaded() && !r.seatAtClose.isEmpty() &&
            r.v.mod.playernumber != r.seatAtClose)
            fault = QString("seat %1 taken after the close began").arg(r.v.mod.playernumber);
        if (fault.isEmpty() && r.v.historycount == 0 && end.bank + end.held != end.owed(from))
            fault = QString("credit %1 + held %2, owed %3").arg(end.bank).arg(end.held).arg(end.owed(from));
        // A seat left behind was saved with its own books whole.
        const Books left = storedBooks(r.g.fakes.settings, "1");
        if (fault.isEmpty() && r.v.mod.playernumber != "1" && r.v.historycount == 0 &&
            left.bank != left.owed(seat1Stored))
            fault = QString("seat 1 left with %1, owed %2").arg(left.bank).arg(left.owed(seat1Stored));
        QVERIFY2(fault.isEmpty(),
                 qPrintable(QString("at yield %1 of %2: %3").arg(at).arg(yields).arg(fault)));
    }
}

void TestInputsInYields::reportedFaults_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("double up clicked as the reels stop, then a bet and take win") << 1;
    QTest::newRow("double up, bets and the space bar in the viewer's yields") << 2;
    QTest::newRow("space bar under the options window, then a seat switch") << 3;
    QTest::newRow("lines changed in the award's pause") << 5;
    QTest::newRow("a count-up tick resuming after double up or a losing spin") << 6;
    QTest::newRow("close between a card's draw and its result") << 7;
    QTest::newRow("a coin and a win onto and past the credit's limit") << 8;
    QTest::newRow("exit during a spin") << 9;
    QTest::newRow("a paid spin with money in the series total") << 10;
    QTest::newRow("a free spin launched in the hold's last yield") << 11;
    QTest::newRow("a close in the hold's last yield") << 12;
}

void TestInputsInYields::reportedFaults() {
    QFETCH(int, which);
    Rig r;
    Vel& v = r.v;
    const Books start = Books::of(v);
    switch (which) {
    case 1: {
        // What the spins won, as they end: with no card bet, the total won grows by exactly that.
        qint64 won = 0;
        v.spinExtentHook = [&](bool begins, const void* frame) {
            if (!begins && frame) won += v.spin.spinwin;
        };
        r.g.pacer.onYield = [&](int) {
            r.driver.fireDue();
            click(v.buttons.doublebutton);
        };
        winningSpin(r);
        r.g.pacer.onYield = [&](int) { r.driver.fireDue(); };
        click(v.buttons.play[1]);
        if (!v.gamble.pandouble->isHidden()) v.gamble.cancelbet->press();
        QCOMPARE(v.player.total, won);
        break;
    }
    case 2: {
        winningSpin(r);
        int spins = 0;
        v.spinExtentHook = [&](bool begins, const void*) { spins += begins; };
        r.g.pacer.onYield = [&](int) {
            click(v.buttons.doublebutton);
            click(v.buttons.play[1]);
            spaceBar(v);
        };
        v.Mnupaylines_Click();
        v.Btnreturn2game_Click();
        QCOMPARE(spins, 0);
        QVERIFY(v.gamble.pandouble->isHidden());
        break;
    }
    case 3: {
        v.mnuplayer_Click();
        QVERIFY(v.side && v.side->frmveloptions);
        qint16 key = 32;
        r.g.pacer.onYield = [&](int n) {
            if (n == 3 && v.side && v.side->frmveloptions) v.side->frmveloptions->machine_Click(2);
        };
        v.Form_KeyPress(key); // the window's filter would not even hand it on
        QCOMPARE(v.player.games, 0);
        v.side->frmveloptions->machine_Click(2);
        QCOMPARE(v.player.bank, 500);
        QCOMPARE(v.player.games, 0);
        return;
    }
    case 5: {
        v.payline_Click(1);
        const qint16 lines = v.numlines;
        r.g.pacer.onYield = [&](int) {
            r.driver.fireDue();
            click(v.buttons.autoplayoff);
            click(v.buttons.payline[5]);
            v.payline_Click(5);
        };
        awardedSeries(r);
        QCOMPARE(v.numlines, lines);
        r.g.pacer.onYield = [&](int) {
            r.driver.fireDue();
            QCOMPARE(v.numlines, lines);
        };
        playSeries(r);
        QCOMPARE(v.numlines, lines);
        break;
    }
    case 6: {
        // The count-up's tick yields; what happens meanwhile is not overwritten when it resumes.
        for (int round = 0; round < 2; ++round) {
            winningSpin(r);
            QString shown;
            bool done = false;
            r.g.pacer.onYield = [&](int) {
                if (done || !v.timers.Timerwincounter.isActive()) return;
                done = true;
                if (round == 0) {
                    v.buttons.doublebutton->press();
                } else {
                    r.g.script(stops::loss);
                    v.buttons.play[1]->press();
                }
                shown = v.meters.LABWIN->caption() + "|" + v.meters.lblwin->caption();
            };
            for (int i = 0; i < 80 && !done; ++i)
                r.driver.step();
            r.g.pacer.onYield = nullptr;
            QVERIFY(done);
            QCOMPARE(v.meters.LABWIN->caption() + "|" + v.meters.lblwin->caption(), shown);
            if (round == 0) v.gamble.cancelbet->press();
        }
        break;
    }
    case 7: {
        openedGamble(r);
        r.g.pacer.onYield = [&](int n) {
            if (n == r.g.pacer.yields && n > 0) v.close();
        };
        r.g.fakes.random.script.push_back(0.85); // a black card: red loses
        v.gamble.betred->press();
        QVERIFY(v.isUnloaded());
        QCOMPARE(r.g.fakes.settings.values.value(MemorySettings::path("velplay", "player1", "bank")),
                 QString("975"));
        return;
    }
    case 8: {
        constexpr qint32 top = std::numeric_limits<qint32>::max();
        // A coin that lands exactly on the limit is taken; one that would pass it is not.
        v.player.bank = top - 20;
        v.ledger.rebase();
        v.buttons.COINSIN->press();
        QCOMPARE(v.player.bank, top);
        QCOMPARE(v.player.amountinvested, 20);
        v.player.bank = top - 10;
        v.ledger.rebase();
        v.buttons.COINSIN->press();
        QCOMPARE(v.player.bank, top - 10);
        QCOMPARE(v.player.amountinvested, 20);
        // A win that lands exactly on it stands and is paid.
        v.player.bank = top - 5;
        v.ledger.rebase();
        r.g.script(stops::win30);
        v.buttons.play[1]->press();
        r.settle();
        QCOMPARE(v.player.bank, top);
        QCOMPARE(v.player.total, 30);
        QCOMPARE(v.player.games, 1);
        v.player.bank = top;
        v.ledger.rebase();
        const Books full = Books::of(v);
        for (int i = 0; i < 12; ++i) {
            r.g.script(stops::win30);
            v.buttons.play[1]->press();
            r.settle();
        }
        const Books end = Books::of(v);
        QCOMPARE(end.bank + end.held, end.owed(full));
        return;
    }
    case 9: {
        r.g.pacer.onYield = [&](int n) {
            if (n == 5) v.menus.mnuexit->trigger();
        };
        winningSpin(r);
        QVERIFY(v.isUnloaded());
        QCOMPARE(r.g.fakes.settings.writes.size(), 22); // "&exit" saves, then its close request saves
        QCOMPARE(r.g.fakes.settings.values.value(MemorySettings::path("velplay", "player1", "bank")),
                 QString("1005"));
        return;
    }
    case 10: {
        // Made by hand: play pays every series total before a paid spin can start. The spin leaves it to
        // the ledger, which pays it at the close.
        r.g.pacer.onYield = nullptr;
        v.series.totalwin = 40;
        v.ledger.rebase();
        r.g.script(stops::loss);
        v.buttons.play[1]->press();
        QCOMPARE(v.player.games, 1);
        QCOMPARE(v.series.totalwin, 40);
        QVERIFY(v.ledger.balanced());
        QCOMPARE(v.ledger.imbalances, 0);
        v.close();
        QCOMPARE(r.g.fakes.settings.values.value(MemorySettings::path("velplay", "player1", "bank")),
                 QString("1015"));
        return;
    }
    case 11:
    case 12: {
        // The tick that ends a hold must not start the launcher for a spin that ran, or a close that came,
        // inside its last yield. Ran: that spin's own hold has begun, and the launcher waits for its end.
        bool delivered = false, together = false;
        auto look = [&] {
            together |= v.series.freespinmode == -1 && v.timers.Timerrespin.isActive() &&
                        v.timers.Timerwincounter.isActive();
        };
        r.g.pacer.onYield = [&](int) {
            r.driver.fireDue();
            look();
            if (delivered || !inHoldsLastYield(v)) return;
            delivered = true;
            if (which == 12) {
                v.close();
                return;
            }
            v.flashticks = 21; // a launcher's tick that was already due
            v.Timerrespin_Timer();
            QVERIFY(v.timers.Timerwincounter.isActive());
        };
        awardedSeries(r);
        for (int i = 0; i < 4000 && (v.series.freespinmode || v.spinRunning) && !v.isUnloaded(); ++i) {
            r.driver.step();
            look();
        }
        QVERIFY(delivered);
        QVERIFY(!together);
        QCOMPARE(v.isUnloaded(), which == 12);
        break;
    }
    }
    r.settle();
    const Books end = Books::of(v);
    QCOMPARE(end.bank + end.held, end.owed(start));
    QVERIFY2(stateFault(v).isEmpty(), qPrintable(stateFault(v)));
}

// What a refused input must leave as it was.
struct Seen {
    bool side, viewer, autoplay, panel, collectOffered, takeWinOffered;
    qint16 lines, bet, freespinmode, freespinstotal, freespinsplayed;
    qint32 bank, total, seriesTotal, risk;
    int games, clips;
    bool operator==(const Seen&) const = default;
    static Seen of(Rig& r) {
        Vel& v = r.v;
        auto offered = [&v](SSCommand* b) { return b->isVisibleTo(&v) && b->isEnabled(); };
        return {openSideWindow(v) != nullptr,
                v.viewerOpen || !v.buttons.Btnreturn2game->isHidden(),
                v.autoplaymode != 0,
                !v.gamble.pandouble->isHidden(),
                offered(v.gamble.cancelbet),
                offered(v.buttons.takewin),
                v.numlines,
                v.linebet,
                v.series.freespinmode,
                v.series.freespinstotal,
                v.series.freespinsplayed,
                v.player.bank,
                v.player.total,
                v.series.totalwin,
                v.riskamount,
                v.player.games,
                int(r.g.fakes.sound.played.size())};
    }
};

// FreeSpins: a series runs. Gamble: the gamble is open. The two "credit full" states are made by hand, as
// play cannot reach them: the credit sits so near the 32-bit limit that what the gamble holds, or the ended
// series' total, cannot be paid into it.
enum class Held { FreeSpins, Gamble, GambleCreditFull, SeriesCreditFull };

constexpr qint32 nearlyFull = std::numeric_limits<qint32>::max() - 10;

void TestInputsInYields::refusals_data() {
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("source");
    // Called straight, as a handler is reached from code: the handler's own guard must hold.
    for (Source s :
         {Source::MenuAbout, Source::MenuPaytable, Source::MenuOptions, Source::ViewerEnter, Source::Key,
          Source::AutoOn, Source::Lines, Source::Coin, Source::Banknote, Source::TakeWin})
        QTest::addRow("free spins: %s", sourceName(s)) << int(Held::FreeSpins) << int(s);
    for (Source s : {Source::MenuOptions, Source::ViewerEnter, Source::Key, Source::AutoOn, Source::Lines,
                     Source::Coin, Source::Banknote, Source::Bet})
        QTest::addRow("gamble open: %s", sourceName(s)) << int(Held::Gamble) << int(s);
    // A transaction the ledger refuses leaves the controls as they were too, and the game goes on.
    QTest::newRow("credit full: gamble collect") << int(Held::GambleCreditFull) << int(Source::Collect);
    QTest::newRow("credit full: take win") << int(Held::SeriesCreditFull) << int(Source::TakeWin);
}

void TestInputsInYields::refusals() {
    QFETCH(int, held);
    QFETCH(int, source);
    Rig r;
    Vel& v = r.v;
    r.g.pacer.onYield = nullptr;
    switch (Held(held)) {
    case Held::FreeSpins:
        awardedSeries(r);
        QCOMPARE(v.series.freespinmode, qint16(-1));
        break;
    case Held::Gamble:
    case Held::GambleCreditFull:
        openedGamble(r);
        QVERIFY(v.ledger.riskOpen());
        break;
    case Held::SeriesCreditFull:
        awardedSeries(r);
        playSeries(r);
        QVERIFY(v.machineState().has(MachineState::SeriesUnpaid));
        QVERIFY(v.series.totalwin > 10);
        break;
    }
    const qint32 bankInPlay = v.player.bank;
    if (Held(held) == Held::GambleCreditFull || Held(held) == Held::SeriesCreditFull) {
        v.player.bank = nearlyFull;
        v.ledger.rebase();
    }
    r.g.fakes.sound.played.clear();
    const Seen before = Seen::of(r);
    switch (Source(source)) {
    case Source::MenuAbout:
        v.mnuabout_Click();
        break;
    case Source::MenuPaytable:
        v.mnuptble_Click();
        break;
    case Source::MenuOptions:
        v.mnuplayer_Click();
        break;
    case Source::ViewerEnter:
        v.Mnupaylines_Click();
        break;
    case Source::Key: {
        qint16 key = 32;
        v.Form_KeyPress(key);
        break;
    }
    case Source::AutoOn:
        v.autoplayon_Click();
        break;
    case Source::Lines:
        v.payline_Click(1);
        break;
    case Source::Coin:
        v.COINSIN_Click();
        break;
    case Source::Banknote:
        v.notes_Click();
        break;
    case Source::Bet:
        v.play_Click(3);
        break;
    case Source::Collect:
        v.cancelbet_Click();
        break;
    case Source::TakeWin:
        v.takewin_Click();
        break;
    default:
        QFAIL("no such row");
    }
    QVERIFY(Seen::of(r) == before);
    QVERIFY(v.ledger.balanced());
    QCOMPARE(v.ledger.imbalances, 0);
    if (Held(held) != Held::GambleCreditFull && Held(held) != Held::SeriesCreditFull) return;

    // Nothing else can be done at that credit (a card bet is refused too, as its win could not be collected):
    // once the credit has room again, the same press goes through, and then a spin.
    v.player.bank = bankInPlay;
    v.ledger.rebase();
    if (Held(held) == Held::GambleCreditFull) {
        const qint32 risk = v.riskamount;
        click(v.gamble.cancelbet);
        QCOMPARE(v.player.bank, bankInPlay + risk);
        QVERIFY(v.gamble.pandouble->isHidden());
        QVERIFY(!v.ledger.riskOpen());
    } else {
        const qint32 series = v.series.totalwin;
        click(v.buttons.takewin);
        QCOMPARE(v.player.bank, bankInPlay + series);
        QCOMPARE(v.series.totalwin, 0);
        QVERIFY(v.buttons.takewin->isHidden());
    }
    const int games = v.player.games;
    r.g.script(stops::loss);
    click(v.buttons.play[1]);
    QCOMPARE(v.player.games, games + 1);
    QVERIFY(v.ledger.balanced());
    QCOMPARE(v.ledger.imbalances, 0);
}

void TestInputsInYields::newSpinResetStopsTheLauncherAndTheCountUp_data() {
    QTest::addColumn<bool>("freeSpin");
    QTest::newRow("normal spin") << false;
    QTest::newRow("free spin") << true;
}

// At the reset's first yield the launcher is stopped, and so is the count-up, except in a free spin.
void TestInputsInYields::newSpinResetStopsTheLauncherAndTheCountUp() {
    QFETCH(bool, freeSpin);
    Rig r;
    Vel& v = r.v;
    if (freeSpin) {
        v.series.freespinmode = -1;
        v.series.freespinstotal = 11;
        v.series.freespinsplayed = 1;
    }
    v.timers.Timerrespin.start();
    v.timers.Timerwincounter.start();
    int checked = 0;
    r.g.pacer.onYield = [&](int n) {
        if (n != 1) return;
        ++checked;
        QVERIFY(!v.timers.Timerrespin.isActive());
        QCOMPARE(v.timers.Timerwincounter.isActive(), freeSpin);
    };
    r.g.script(stops::loss);
    v.play_Click(1);
    QCOMPARE(checked, 1);
}

// A free spin plays no click, resets nothing of the last spin, keeps the line bet and the series total,
// checks no credit and leaves the win and credit meters and the count-up alone.
void TestInputsInYields::freeSpinSkipsTheNormalSpinSteps() {
    Rig r;
    Vel& v = r.v;
    r.g.pacer.onYield = nullptr;
    v.player.bank = 0;
    v.series.freespinmode = -1;
    v.series.freespinstotal = 11;
    v.series.freespinsplayed = 1;
    v.series.totalwin = 40;
    v.ledger.rebase();
    v.flashticks = 7;
    v.curline = 4;
    v.countedwin = 3;
    v.meters.LABWIN->setCaption("40");
    v.meters.lbllast->setCaption("25");
    v.timers.Timerwincounter.start();
    r.g.fakes.sound.played.clear();
    bool seen = false;
    r.g.pacer.onYield = [&](int n) {
        if (n != 1) return;
        seen = true;
        QVERIFY(!r.g.clips().contains(124));
        QCOMPARE(v.linebet, qint16(1));
        QCOMPARE(v.series.totalwin, 40);
        QCOMPARE(v.countedwin, 3);
        QCOMPARE(v.flashticks, qint16(7));
        QVERIFY(v.meters.pannomoney->isHidden());
        QCOMPARE(v.meters.LABWIN->caption(), QString("40"));
        QCOMPARE(v.meters.lbllast->caption(), QString("25"));
        QVERIFY(v.timers.Timerwincounter.isActive());
        QVERIFY(!v.buttons.COINSIN->isEnabled());
        QVERIFY(!v.buttons.play[1]->isEnabled());
    };
    r.g.script(stops::loss);
    v.play_Click(5); // the index is not used
    QVERIFY(seen);
    QCOMPARE(v.player.games, 0);
    QCOMPARE(v.player.bank, 0);
    QCOMPARE(v.linebet, qint16(1));
    QVERIFY(v.ledger.balanced());
}

void TestInputsInYields::aboutBoxAndItsCloseAtOnce_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("closing picture") << false;
    QTest::newRow("close box") << true;
}

// The about window's closing picture clicked while its advertising picture's box is open, with the window's
// deferred deletion run inside the box's own loop, as two clicks at once deliver them.
void TestInputsInYields::aboutBoxAndItsCloseAtOnce() {
    QFETCH(bool, closeBox);
    FakeServices f;
    BoxDialogs realBoxes;
    art::load();
    Vel v(Services{f.pacer, f.random, f.sound, f.settings, realBoxes, f.display, f.shell});
    v.Form_Load();
    f.shell.connected = false;
    v.mnuabout_Click();
    QPointer<AboutVel> about = v.side ? v.side->aboutvel : nullptr;
    QVERIFY(about);
    // Inside the box's own loop, once the box is up.
    bool boxSeen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &v, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        boxSeen = true;
        if (about && closeBox) about->close();
        if (about && !closeBox) QTest::mouseClick(about->SSCommand3, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        box->accept();
    });
    poll.start();
    QTest::mouseClick(about->cmdkorab, Qt::LeftButton);
    QVERIFY(boxSeen);
    QCOMPARE(v.boxes.open, 0);
    // The window outlived its box and still closes as ever; the game takes input again.
    QVERIFY(about);
    QVERIFY(!v.isWindowEnabled());
    QTest::mouseClick(about->SSCommand3, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
    QVERIFY(v.isWindowEnabled());
}

VELORA_TEST_MAIN(TestInputsInYields)
#include "test_inputs_in_yields.moc"
