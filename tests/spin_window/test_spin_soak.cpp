// Ten thousand autoplay spins on the fake clock, free-spin series included, with every timer of the window
// ticking as time would (also inside the spins' yields): the money adds up after every spin, no spin ever
// starts inside another, every win is what the stops shown pay, and the stack stays flat.
#include "handcount.h"
#include "spingame.h"
#include "tickdriver.h"
#include "watchdog.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

using namespace velora;
using namespace velora::test;

class TestSpinSoak : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { art::load(); }
    void tenThousandAutoplaySpins();
    void tenThousandLosingSpinsInOnePress();
};

void TestSpinSoak::tenThousandAutoplaySpins() {
    constexpr int spinsWanted = 10000;
    constexpr qint32 startBank = 1000000;
    constexpr qint32 stake = 25;

    SpinGame g({{"bank", QString::number(startBank)}, {"soundonoff", "0"}, {"winroll", "1"}});
    Vel& v = g.v();
    g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
    QRandomGenerator generator(20240611);
    g.fakes.random.fallback = [&] { return generator.generateDouble(); };
    TickDriver driver(v, g.pacer);
    g.pacer.onYield = [&](int) { driver.fireDue(); };

    int spins = 0, normalSpins = 0, freeSpins = 0, awards = 0, seriesPaid = 0;
    qint64 expectedBank = startBank, staked = 0, won = 0, seriesSum = 0;
    bool running = false, freeAtStart = false, payoutSeen = false;
    qint32 payout = 0;
    quintptr lowestFrame = ~quintptr(0), highestFrame = 0;
    int idleSteps = 0;
    QString fault;

    QObject::connect(v.buttons.takewin, &SSCommand::Click, &v, [&] {
        payoutSeen = true;
        payout = v.series.takenwin;
    });
    v.spinExtentHook = [&](bool begins, const void* frame) {
        if (begins) {
            if (running && fault.isEmpty())
                fault = QString("spin %1 began inside the running spin").arg(spins + 1);
            running = true;
            idleSteps = 0;
            freeAtStart = v.series.freespinmode == -1;
            lowestFrame = std::min(lowestFrame, quintptr(frame));
            highestFrame = std::max(highestFrame, quintptr(frame));
            return;
        }
        running = false;
        if (!frame) {
            if (fault.isEmpty()) fault = QString("the credit was found short after %1 spins").arg(spins);
            return;
        }
        ++spins;
        const qint32 win = v.spin.spinwin;
        // The win must be what the stops shown pay, counted without the game's own scoring.
        qint64 shown = countByHand(v.spin.reelstop, v.linebet, v.numlines).win;
        if (freeAtStart) shown *= v.series.wildmultiplier;
        if (win != shown && fault.isEmpty())
            fault = QString("spin %1: stops %2 %3 %4 %5 %6 pay %7, the game paid %8")
                        .arg(spins)
                        .arg(v.spin.reelstop[1])
                        .arg(v.spin.reelstop[2])
                        .arg(v.spin.reelstop[3])
                        .arg(v.spin.reelstop[4])
                        .arg(v.spin.reelstop[5])
                        .arg(shown)
                        .arg(win);
        won += win;
        if (v.spin.scattercount >= 3) ++awards;
        if (freeAtStart) {
            ++freeSpins;
            seriesSum += win;
        } else {
            ++normalSpins;
            expectedBank -= stake;
            staked += stake;
            if (v.spin.scattercount >= 3)
                seriesSum = win; // the awarding spin's win opens the series total
            else
                expectedBank += win;
        }
        if (payoutSeen) { // Take Win, pressed at the end of the series' last spin
            payoutSeen = false;
            ++seriesPaid;
            if (payout != seriesSum && fault.isEmpty())
                fault = QString("spin %1: a series of %2 paid %3").arg(spins).arg(seriesSum).arg(payout);
            expectedBank += payout;
            seriesSum = 0;
        }
        if (fault.isEmpty() && (v.player.bank != expectedBank || v.player.games != normalSpins ||
                                v.player.wager != staked || v.player.total != won))
            fault = QString("spin %1: bank %2 (expected %3), games %4 (%5), wager %6 (%7), total %8 (%9)")
                        .arg(spins)
                        .arg(v.player.bank)
                        .arg(expectedBank)
                        .arg(v.player.games)
                        .arg(normalSpins)
                        .arg(v.player.wager)
                        .arg(staked)
                        .arg(v.player.total)
                        .arg(won);
        g.pacer.sleeps.clear();
    };

    v.buttons.autoplayon->press();
    while (spins < spinsWanted && fault.isEmpty()) {
        driver.step();
        if (++idleSteps == 400) // 20 s of game time without a spin
            fault = QString("autoplay stalled after %1 spins").arg(spins);
    }

    qInfo("spins %d (normal %d, free %d), awards %d, series paid %d, ticks %ld, yield depth %d, frame spread "
          "%llu",
          spins, normalSpins, freeSpins, awards, seriesPaid, driver.ticks, g.pacer.maxDepth,
          qulonglong(highestFrame - lowestFrame));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(spins, spinsWanted);
    QVERIFY(awards > 0);
    QVERIFY(freeSpins > 0);
    QVERIFY(seriesPaid > 0);
    QCOMPARE(v.autoplaymode, qint16(10));
    // A repeat press that nested one handler per spin would spread the frames over megabytes.
    QVERIFY(highestFrame - lowestFrame < 64 * 1024);
    QVERIFY(g.pacer.maxDepth <= 8);
}

// Every spin loses, so every next spin is the repeat press of the one before: one Auto On press runs them
// all.
void TestSpinSoak::tenThousandLosingSpinsInOnePress() {
    SpinGame g({{"bank", "1000000"}, {"soundonoff", "0"}});
    Vel& v = g.v();
    g.fakes.settings.values.insert(MemorySettings::path("velnote", "notice", "autoplay"), "-1");
    int draw = 0;
    g.fakes.random.fallback = [&] {
        const Stops& s = stops::loss;
        const int k = draw++ % 6;
        return k < 5 ? fractionFor(s[k + 1]) : drawStands;
    };
    int spins = 0;
    quintptr lowestFrame = ~quintptr(0), highestFrame = 0;
    v.spinExtentHook = [&](bool begins, const void* frame) {
        if (!begins) return;
        lowestFrame = std::min(lowestFrame, quintptr(frame));
        highestFrame = std::max(highestFrame, quintptr(frame));
        // Auto Off inside the last spin ends the run.
        if (++spins == 10000) v.autoplayoff_Click();
        g.pacer.sleeps.clear();
    };
    v.buttons.autoplayon->press();
    QCOMPARE(spins, 10000);
    QCOMPARE(v.player.games, 10000);
    QCOMPARE(v.player.bank, 1000000 - 10000 * 25);
    QCOMPARE(highestFrame - lowestFrame, quintptr(0));
    QVERIFY(g.pacer.maxDepth <= 1);
}

VELORA_TEST_MAIN(TestSpinSoak)
#include "test_spin_soak.moc"
