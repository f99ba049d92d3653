// The machine's own state: start-up, shut-down, coins and banknotes, and the space bar.
#include "game/money.h"
#include "gamefixture.h"
#include "watchdog.h"
#include "windows/frmveloptions.h"
#include "windows/sidewindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// What a flush of the record stored, in the recovery copy's form ("seat" and the seat's keys), as lines.
QStringList seatStored(const MemorySettings::Event& flush) {
    // Stored keys have three parts split by slashes, and the first is ignored. A key ending in
    // "player2/bank" with the value 700 gives the line "bank=700" and, after the loop, "seat=2".
    // An empty flush gives just "seat=", which no copy with a seat number can equal.
    QStringList lines;
    QString section;
    for (auto it = flush.values.cbegin(); it != flush.values.cend(); ++it) {
        // A flush that touches two seats gives this one line instead of key lines, so the
        // comparison with a copy fails and the reason shows in the message.
        if (!section.isEmpty() && it.key().section('/', 1, 1) != section) return {"more than one seat"};
        section = it.key().section('/', 1, 1);
        lines << it.key().section('/', 2) + "=" + it.value();
    }
    lines << "seat=" + section.mid(QString("player").size());
    // The seat line was added last, while copyLines() follows the key order of its map. Without
    // the sort equal contents would compare as different.
    lines.sort();
    return lines;
}

// Gives a recovery copy in the same "key=value" form as seatStored(). QMap iterates in ascending
// key order, so no sort is needed here.
QStringList copyLines(const QMap<QString, QString>& copy) {
    QStringList l;
    for (auto it = copy.cbegin(); it != copy.cend(); ++it)
        l << it.key() + "=" + it.value();
    return l;
}

} // namespace

// Qt Test runs these private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot it is named after. Each test builds its own GameFixture, so
// neither settings nor recorded calls pass from one test to the next.
class TestMachine : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this once before the first test, so the artwork is loaded before any window is
    // built.
    void initTestCase() { art::load(); }
    void firstRunWithEmptyStore();
    void storedRecordIsShown();
    void startUpCorrections_data();
    void startUpCorrections();
    void startUpSoundOnlyWhenOn();
    void largeFontsEndsWithoutWriting();
    void closeSavesOnce();
    void exitSavesTwice();
    void closeRequestWhileClosingHasNoEffect();
    void closeDuringSpinWaitsForItsEnd();
    void failedSaveStillEnds();
    void failedSaveAtClose_data();
    void failedSaveAtClose();
    void closeBeforeStartUpWritesNothing_data();
    void closeBeforeStartUpWritesNothing();
    void recoveryFollowsSettledMoney();
    void recoveryRestoredAtStart();
    void unreplaceableRecoveryCopyGoesBeforeASave();
    void recoveryCopyLeadsEverySave_data();
    void recoveryCopyLeadsEverySave();
    void unreadableRecordIsToldOnce();
    void coins();
    void banknoteLimit_data();
    void banknoteLimit();
    void banknoteDuringFreeSpinsDoesNothing();
    void spaceBarPressesCurrentBet_data();
    void spaceBarPressesCurrentBet();
    void shortCreditShowsPanel();
    void letterBecomesSpaceAndPressesNothing();
    void nestedSpaceDuringSpaceSpinIsIgnored();
};

// With nothing stored, the window must come up with usable defaults: payout level 5, reel speed 1,
// sound off, 25 lines at a bet of 1, seat 1 and no credit.
void TestMachine::firstRunWithEmptyStore() {
    GameFixture f;
    Vel& v = f.start();
    // No name is stored, so the title is the bare prefix with its trailing spaces. A stored name
    // is appended straight after them.
    QCOMPARE(v.windowTitle(), QString("Current Player       "));
    QCOMPARE(v.meters.PANELBANK->caption(), QString("0"));
    QCOMPARE(v.meters.Lblcredit->caption(), QString("$ 0"));
    QCOMPARE(v.player.machinepay, qint16(5));
    QCOMPARE(v.player.reelspeed, qint16(1));
    QCOMPARE(v.player.soundonoff, qint16(0));
    QCOMPARE(v.numlines, qint16(25));
    QCOMPARE(v.linebet, qint16(1));
    QCOMPARE(v.mod.playernumber, QString("1"));
    QCOMPARE(v.mod.blinkphase, qint16(26));
    QVERIFY(f.fakes.sound.played.isEmpty());
    // The markers count from 1. Markers 1 to 25 start disabled, each with its own picture, while
    // marker 26 starts enabled and shares picture 1.
    for (int n = 1; n <= 25; ++n) {
        QVERIFY(!v.markers.lin[n]->isEnabled());
        // Equal cache keys mean that both pixmaps share the same data, which is stricter and
        // cheaper than comparing pixels.
        QCOMPARE(v.markers.lin[n]->picture().cacheKey(), v.lists.linepics.picture(n).cacheKey());
    }
    QVERIFY(v.markers.lin[26]->isEnabled());
    QCOMPARE(v.markers.lin[26]->picture().cacheKey(), v.lists.linepics.picture(1).cacheKey());
    QVERIFY(f.fakes.settings.writes.isEmpty()); // start-up reads, it never writes
    QVERIFY(f.fakes.dialogs.boxes.isEmpty());
    QVERIFY(v.isVisible());
}

void TestMachine::storedRecordIsShown() {
    GameFixture f;
    // The name holds a non-ASCII letter, an apostrophe and an equals sign, so it shows that such
    // characters reach the title unchanged.
    Vel& v = f.start({{"currentplayer", "Zoë O'Hara = 1"},
                      {"bank", "123456"},
                      {"machinepay", "2"},
                      {"reelspeed", "8"},
                      {"winroll", "1"},
                      {"games", "42"}});
    QCOMPARE(v.windowTitle(), QString::fromUtf8("Current Player       Zoë O'Hara = 1"));
    QCOMPARE(v.meters.PANELBANK->caption(), QString("123456"));
    // Credit is kept in cents: 123456 is shown as is on the bank panel and as $ 1234.56 on the
    // credit label.
    QCOMPARE(v.meters.Lblcredit->caption(), QString("$ 1234.56"));
    QCOMPARE(v.player.machinepay, qint16(2));
    QCOMPARE(v.player.reelspeed, qint16(8));
    QCOMPARE(v.player.games, qint32(42));
}

// The text columns are what the store holds, the number columns what the player record must hold
// after start-up. A payout level of 0 becomes 5, and a reel speed of 0 or below becomes 1. Text
// that is no number ends up like 0, but an unusual positive value such as 7 is left alone.
void TestMachine::startUpCorrections_data() {
    QTest::addColumn<QString>("machinepay");
    QTest::addColumn<QString>("reelspeed");
    QTest::addColumn<int>("pay");
    QTest::addColumn<int>("speed");
    QTest::newRow("pay 0, speed 0") << "0"
                                    << "0" << 5 << 1;
    QTest::newRow("negative speed") << "3"
                                    << "-4" << 3 << 1;
    QTest::newRow("odd values kept") << "7"
                                     << "3" << 7 << 3;
    QTest::newRow("unreadable") << "x"
                                << "" << 5 << 1;
}

void TestMachine::startUpCorrections() {
    QFETCH(QString, machinepay);
    QFETCH(QString, reelspeed);
    QFETCH(int, pay);
    QFETCH(int, speed);
    GameFixture f;
    Vel& v = f.start({{"machinepay", machinepay}, {"reelspeed", reelspeed}});
    QCOMPARE(int(v.player.machinepay), pay);
    QCOMPARE(int(v.player.reelspeed), speed);
}

// The sound flag counts as on at -1. A stored 1 stays silent, so a plain non-zero test in the
// start-up code would break the first half.
void TestMachine::startUpSoundOnlyWhenOn() {
    {
        GameFixture f;
        f.start({{"soundonoff", "1"}});
        QVERIFY(f.fakes.sound.played.isEmpty());
    }
    // The first fixture lives in the block above and is gone by now, so the count below belongs to
    // this start alone.
    GameFixture f;
    f.start({{"soundonoff", "-1"}});
    QCOMPARE(f.fakes.sound.played.size(), 1);
}

// At 120 dpi Form_Load() must give up: it shows one information box and returns false before it
// shows the window, plays a sound, changes the display mode or writes a setting. The test uses
// build() so that it can call Form_Load() itself and see the result.
void TestMachine::largeFontsEndsWithoutWriting() {
    GameFixture f;
    f.fakes.display.dpi = 120;
    Vel& v = f.build();
    QVERIFY(!v.Form_Load());
    QCOMPARE(v.mod.screendpi, qint32(120));
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
    const auto& box = f.fakes.dialogs.boxes.first();
    QCOMPARE(box.kind, QString("information"));
    QCOMPARE(box.title, QString("               LARGE FONTS BEING USED !!!"));
    const QStringList lines = box.text.split(QChar(13));
    QCOMPARE(lines.size(), 12); // eleven lines, each ended by a carriage return
    QCOMPARE(lines[0], QString("You are still using Large Fonts!!,This Game Will Not Run Correctly."));
    QCOMPARE(lines[9], QString());
    QCOMPARE(lines[10], QString("To Change Back After Do The Reverse :-"));
    QVERIFY(!v.isVisible());
    QVERIFY(f.fakes.settings.writes.isEmpty());
    QVERIFY(f.fakes.sound.played.isEmpty());
    QVERIFY(f.fakes.display.modes.isEmpty());
}

void TestMachine::closeSavesOnce() {
    GameFixture f;
    Vel& v = f.start({{"bank", "900"}, {"soundonoff", "-1"}});
    // Start-up with sound on has already played once. Clearing the list leaves just the sounds of
    // the closing steps to be counted.
    f.fakes.sound.played.clear();
    v.timers.tmrautospin.start();
    QSignalSpy ended(&v, &Vel::programEnded);
    v.close();
    QCOMPARE(ended.size(), 1);
    // One save writes 11 keys, so the number of writes tells how many saves ran. The other closing
    // tests rely on the same figure.
    QCOMPARE(f.fakes.settings.writes.size(), 11);
    QCOMPARE(f.stored("bank"), QString("900"));
    // The store held no payout level. The default of 5 set at start-up is therefore written back
    // with the rest of the record.
    QCOMPARE(f.stored("machinepay"), QString("5"));
    QCOMPARE(f.fakes.display.modes, (QList<QPair<int, int>>{{0, 0}}));
    QCOMPARE(f.fakes.sound.played.size(), 1); // the click
    // The auto-spin timer was started by hand above; a close has to stop it, or it could fire
    // after the program has ended.
    QVERIFY(!v.timers.tmrautospin.isActive());
    QVERIFY(v.isHidden());
}

// The exit menu item goes through the closing steps twice, unlike the close box: 2 x 11 = 22
// writes, two display mode changes, two clicks and two yields. The end is still announced once.
void TestMachine::exitSavesTwice() {
    GameFixture f;
    Vel& v = f.start({{"soundonoff", "-1"}});
    f.fakes.sound.played.clear();
    QSignalSpy ended(&v, &Vel::programEnded);
    v.menus.mnuexit->trigger();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(f.fakes.settings.writes.size(), 22);
    QCOMPARE(f.fakes.display.modes.size(), 2);
    QCOMPARE(f.fakes.sound.played.size(), 2);
    QCOMPARE(f.fakes.pacer.yields, 2);
}

// Closing yields to the event loop, so a further request can arrive in the middle of it. Both ways
// of asking are tried from inside that yield, and the 11 writes show that no second save was
// started.
void TestMachine::closeRequestWhileClosingHasNoEffect() {
    GameFixture f;
    Vel& v = f.start();
    QSignalSpy ended(&v, &Vel::programEnded);
    // A second request (a signal, the close box) arrives during the shut-down's own yield.
    f.fakes.pacer.onYield = [&](int) {
        v.requestClose();
        v.close();
    };
    v.requestClose();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(f.fakes.settings.writes.size(), 11);
}

void TestMachine::closeDuringSpinWaitsForItsEnd() {
    GameFixture f;
    Vel& v = f.start({{"bank", "100"}});
    QSignalSpy ended(&v, &Vel::programEnded);
    // The flag is set by hand to stand for a spin in progress. While it is set, a close is put
    // off: nothing is saved and the end is not announced.
    v.spinRunning = true;
    v.close();
    v.requestClose();
    QCOMPARE(ended.size(), 0);
    QVERIFY(f.fakes.settings.writes.isEmpty());
    // The bank is changed directly here, past the ledger, so rebase() follows before play goes on.
    // The other tests that set the bank by hand after start-up keep to the same order.
    v.player.bank = 175; // the spin books its stake and its win
    v.ledger.rebase();
    v.spinRunning = false;
    // Two requests were put off above, yet the end of the spin carries out one close. It saves
    // 175, the bank after the spin, and not the 100 from before it.
    v.finishSpinExtent();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(f.stored("bank"), QString("175"));
}

// One key is refused and the flush fails as well. A refused key must not cut the save short, and a
// failed save must not keep the program from ending.
void TestMachine::failedSaveStillEnds() {
    GameFixture f;
    Vel& v = f.start();
    f.fakes.settings.refused.insert(MemorySettings::path("velplay", "player1", "bank"));
    f.fakes.settings.failFlush = true;
    QSignalSpy ended(&v, &Vel::programEnded);
    v.close();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(f.fakes.settings.writes.size(), 11); // every key was still tried
}

// The rows separate two ways to end without a save. A player who chooses to quit gives the coin
// up, so the recovery copy is removed. A signal has nobody to ask, so the copy stays for the next
// start.
void TestMachine::failedSaveAtClose_data() {
    QTest::addColumn<QString>("how");         // close, exit, signal
    QTest::addColumn<QList<bool>>("answers"); // the player's answers: retry (true) or quit
    QTest::addColumn<bool>("signalInBox");    // a signal arrives while the box is open
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("recoveryKept");
    QTest::addColumn<bool>("copyFails"); // the recovery copy cannot be replaced either
    QTest::newRow("close box, quit without saving")
        << "close" << QList<bool>{} << false << 1 << false << false << false;
    QTest::newRow("close box, retry succeeds")
        << "close" << QList<bool>{true} << false << 1 << true << false << false;
    // The first box is answered with retry, the save fails again, and the second box is answered
    // with quit, hence two boxes.
    QTest::newRow("close box, retry fails, then quit")
        << "close" << QList<bool>{true, false} << false << 2 << false << false << false;
    // Exit runs the closing steps twice, but the player's decision to quit holds for both, so the
    // question is not repeated.
    QTest::newRow("exit, quit without saving asks once")
        << "exit" << QList<bool>{} << false << 1 << false << false << false;
    QTest::newRow("exit, retry succeeds")
        << "exit" << QList<bool>{true} << false << 1 << true << false << false;
    QTest::newRow("a signal: no box") << "signal" << QList<bool>{} << false << 0 << false << true << false;
    QTest::newRow("a signal while the box is open")
        << "close" << QList<bool>{} << true << 1 << false << true << false;
    // The copy written at the last coin is then the only place the coin is kept.
    QTest::newRow("a signal, and no copy either")
        << "signal" << QList<bool>{} << false << 0 << false << true << true;
    QTest::newRow("close box, no copy, retry succeeds")
        << "close" << QList<bool>{true} << false << 1 << true << false << true;
}

void TestMachine::failedSaveAtClose() {
    QFETCH(QString, how);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, signalInBox);
    QFETCH(int, boxes);
    QFETCH(bool, saved);
    QFETCH(bool, recoveryKept);
    QFETCH(bool, copyFails);
    GameFixture f;
    Vel& v = f.start({{"bank", "300"}});
    // The coin raises the bank from 300 to 320 and writes a recovery copy. It must go in before
    // the failures below are switched on, because the rows in which copies fail count on this copy
    // being there.
    v.COINSIN_Click();
    f.fakes.settings.failFlush = true;
    f.fakes.settings.failRecovery = copyFails;
    f.fakes.settings.failReason = "the disk is full";
    for (bool a : answers)
        f.fakes.dialogs.retryAnswers.push_back(a);
    // The disk has room again once the player has retried as often as the row says.
    const int retriesToSucceed = saved ? int(answers.size()) : -1;
    int asked = 0;
    f.fakes.dialogs.onBox = [&](const RecordingDialogs::Box&) {
        if (++asked == retriesToSucceed) f.fakes.settings.failFlush = false;
        // The request arrives while the box is still open. It has to dismiss the box, and the
        // shut-down then goes on as an unattended one, which keeps the copy.
        if (signalInBox) v.requestClose(Vel::CloseCause::Unattended);
    };
    QSignalSpy ended(&v, &Vel::programEnded);
    if (how == "close")
        v.close();
    else if (how == "exit")
        v.menus.mnuexit->trigger();
    else
        v.requestClose(Vel::CloseCause::Unattended);

    QCOMPARE(ended.size(), 1);
    QCOMPARE(f.fakes.dialogs.boxes.size(), boxes);
    for (const auto& box : std::as_const(f.fakes.dialogs.boxes)) {
        QCOMPARE(box.kind, QString("retry"));
        QVERIFY(box.text.contains("/store/velplay.ini"));
        QVERIFY(box.text.contains("the disk is full"));
    }
    if (boxes) QCOMPARE(f.fakes.dialogs.lastOtherChoice, QString("Quit without saving"));
    QCOMPARE(f.fakes.dialogs.dismissals, signalInBox ? 1 : 0);
    // The exit status tells a caller whether the record was saved: 0 when it was, 1 when the coin
    // did not reach the store.
    QCOMPARE(v.exitStatus(), saved ? 0 : 1);
    if (saved) QCOMPARE(f.stored("bank"), QString("320"));
    // Where the copy cannot be replaced the number of removals is left open. The next check still
    // settles whether a copy remains at the end.
    if (!copyFails) QCOMPARE(f.fakes.settings.recoveryRemovals, recoveryKept ? 0 : 1);
    QCOMPARE(f.fakes.settings.recovery.isEmpty(), !recoveryKept);
    if (recoveryKept) QCOMPARE(f.fakes.settings.recovery.value("bank"), QString("320"));
    QCOMPARE(f.fakes.display.modes.size(), how == "exit" ? 2 : 1); // the other closing steps still run
}

// Each row stops start-up at a different box: 120 dpi brings the font warning, while 96 dpi with a
// busy claim on the settings brings the already-running notice.
void TestMachine::closeBeforeStartUpWritesNothing_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("busy");
    QTest::newRow("during the large-fonts warning") << 120 << false;
    QTest::newRow("during the already-running notice") << 96 << true;
}

void TestMachine::closeBeforeStartUpWritesNothing() {
    QFETCH(int, dpi);
    QFETCH(bool, busy);
    GameFixture f;
    f.fakes.display.dpi = dpi;
    if (busy) f.fakes.settings.claimResult = SettingsStore::Claim::Busy;
    Vel& v = f.build();
    QSignalSpy ended(&v, &Vel::programEnded);
    // The close request comes from inside the box, before any record has been loaded. Saving now
    // would put defaults over the stored record, so the checks below allow no write, flush,
    // recovery copy or removal.
    f.fakes.dialogs.onBox = [&](const RecordingDialogs::Box&) {
        v.requestClose(Vel::CloseCause::Unattended);
    };
    QVERIFY(!v.Form_Load());
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
    if (busy) QVERIFY(f.fakes.dialogs.boxes[0].text.contains("already running for this user"));
    QCOMPARE(ended.size(), 0); // no closing step ran
    QVERIFY(!v.isVisible());
    QVERIFY(f.fakes.settings.writes.isEmpty());
    QCOMPARE(f.fakes.settings.flushes, 0);
    QCOMPARE(f.fakes.settings.recoveryWrites, 0);
    QCOMPARE(f.fakes.settings.recoveryRemovals, 0);
    QVERIFY(f.fakes.sound.played.isEmpty());
    QVERIFY(f.fakes.display.modes.isEmpty());
    // A second instance reports failure with 1, while the font warning ends with 0.
    QCOMPARE(v.exitStatus(), busy ? 1 : 0);
}

void TestMachine::recoveryFollowsSettledMoney() {
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}, {"currentplayer", "Ann"}});
    // This is a reference to the fake's live map, so each check below reads the copy as it stands
    // at that moment.
    const auto& copy = f.fakes.settings.recovery;
    QCOMPARE(copy.value("seat"), QString("1"));
    QCOMPARE(copy.value("bank"), QString("1000"));
    QCOMPARE(copy.value("currentplayer"), QString("Ann"));
    v.COINSIN_Click();
    QCOMPARE(copy.value("bank"), QString("1020"));
    QCOMPARE(copy.value("amountinvested"), QString("20"));
    // A spin in progress is not yet settled: the copy keeps the credit from before it.
    const int before = f.fakes.settings.recoveryWrites;
    QVERIFY(v.ledger.bookPaidSpin(25, 40, false));
    QCOMPARE(f.fakes.settings.recoveryWrites, before);
    // The spin is settled here: 1020 less the stake of 25 plus the win of 40 is 1035. Only now may
    // the copy change.
    v.ledger.creditSpinWin();
    QCOMPARE(copy.value("bank"), QString("1035"));
    QCOMPARE(copy.value("wager"), QString("25"));
    // An open gamble is held as a close would settle it: the amount at risk is the player's.
    QVERIFY(v.ledger.openGamble(40));
    QCOMPARE(v.player.bank, qint32(995));
    QCOMPARE(copy.value("bank"), QString("1035"));
    // The risk doubles from 40 to 80 while the bank stays at 995, so the copy holds 995 + 80 =
    // 1075. Once the risk is lost, the copy falls back to 995.
    QVERIFY(v.ledger.raiseRisk(2));
    QCOMPARE(copy.value("bank"), QString("1075"));
    QCOMPARE(copy.value("total"), QString("80"));
    v.ledger.loseRisk();
    QCOMPARE(copy.value("bank"), QString("995"));
    v.close();
    // After a successful close the record itself is up to date. The copy has to go, or the next
    // start would take it for a session that broke off.
    QCOMPARE(f.fakes.settings.recoveryRemovals, 1);
    QVERIFY(copy.isEmpty());
}

void TestMachine::recoveryRestoredAtStart() {
    GameFixture f;
    // A copy found at start means that the last session did not close. It is put in place before
    // start(), with 700 against the 100 in the record, to show that the copy wins.
    f.fakes.settings.recovery = {
        {"seat", "1"}, {"bank", "700"}, {"amountinvested", "700"}, {"games", "3"}, {"currentplayer", "Ann"}};
    Vel& v = f.start({{"bank", "100"}, {"amountinvested", "100"}, {"soundonoff", "-1"}});
    QCOMPARE(v.player.bank, qint32(700));
    QCOMPARE(v.player.games, qint32(3));
    QCOMPARE(v.player.soundonoff, qint16(-1)); // keys the copy does not hold stay as stored
    // The restored values are saved during start-up itself and do not wait for the next close.
    QCOMPARE(f.stored("bank"), QString("700"));
    QCOMPARE(v.windowTitle(), QString("Current Player       Ann"));
    QCOMPARE(v.meters.PANELBANK->caption(), QString("700"));
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
    QCOMPARE(
        f.fakes.dialogs.boxes[0].text,
        QString("The last session ended without closing the game.\n\nThe record of ANN in seat 1 has been "
                "restored as it stood at its end: the credit of $ 7, the statistics and the name."));
    v.COINSIN_Click();
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1); // told once
}

// A copy that cannot be replaced would hold older values than the save that follows: it goes first.
void TestMachine::unreplaceableRecoveryCopyGoesBeforeASave() {
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}});
    v.mnuplayer_Click();
    FrmVelOptions& w = *v.side->frmveloptions;
    // Switched on once the options window is open, so the copy standing at this point still holds
    // the payout level from before the click below.
    f.fakes.settings.failRecovery = true;
    w.Amtpayout[1]->click();
    w.btnokplayer->click();
    QCOMPARE(f.stored("machinepay"), QString("3"));
    // The old copy is dropped, not kept. Left in place, it would put the earlier payout level back
    // over the 3 just saved at the next start.
    QVERIFY(f.fakes.settings.recovery.isEmpty());
}

void TestMachine::recoveryCopyLeadsEverySave_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ownCopy"); // the path writes the copy itself before each of its saves
    auto row = [](const char* name, const char* path, bool ownCopy) {
        QTest::newRow(name) << QString(path) << ownCopy;
    };
    row("the options window opens", "open", true);
    row("O.K. after a new payout level", "ok", true);
    row("the options close box after a new reel speed", "close", true);
    row("a typed name", "name", true);
    row("a deletion", "delete", true);
    row("a seat switch, then O.K.", "switch", true);
    row("the game's close box with a gamble open", "gamble", true);
    row("the game's close box, a payout level left in the options window", "pending", true);
    // Nothing changes the seat between the last copy and these saves.
    row("the game's close box", "quit", false);
    row("exit", "exit", false);
}

// A run killed between the recovery copy and the record's save must leave a copy as new as the record, never
// an older one that the next start would put over it: before every save of the seat the copy holds what the
// save stores.
void TestMachine::recoveryCopyLeadsEverySave() {
    QFETCH(QString, path);
    QFETCH(bool, ownCopy);
    GameFixture f;
    // Seat 2 gets a name of its own, so the row that switches seats moves to a seat with a record.
    // The values given to start() belong to seat 1.
    f.fakes.settings.values.insert(MemorySettings::path("velplay", "player2", "currentplayer"), "Bob");
    Vel& v = f.start({{"bank", "1000"}, {"machinepay", "2"}, {"currentplayer", "Ann"}});
    v.COINSIN_Click();
    const QList<MemorySettings::Event>& events = f.fakes.settings.events;
    // Events before this index come from start-up and the coin and are not judged. A copy among
    // them may still serve the rows that need no copy of their own.
    qsizetype began = events.size();
    FrmVelOptions* w = nullptr;
    if (path != "gamble" && path != "quit" && path != "exit") {
        v.mnuplayer_Click();
        QVERIFY(v.side && v.side->frmveloptions);
        w = v.side->frmveloptions;
        // Opening the window saves as well: that is a row of its own, and the others watch their own saves.
        if (path != "open") began = events.size();
    }
    if (path == "ok") {
        w->Amtpayout[1]->click();
        w->btnokplayer->click();
    } else if (path == "close") {
        w->setspeed[3]->click();
        w->close();
    } else if (path == "name") {
        QTest::keyClicks(w->player1, "Cy");
        QTest::keyClick(w->player1, Qt::Key_Return);
    } else if (path == "delete") {
        // The deletion asks for confirmation, so the yes must be queued before the click.
        f.fakes.dialogs.answers.push_back(true);
        w->Btndeletedetails->click();
    } else if (path == "switch") {
        w->machine[2]->click();
        w->btnokplayer->click();
    } else if (path == "gamble") {
        // The gamble takes 20 out of the bank of 1020 and doubles it to 40. The close has to
        // settle that as 1000 + 40 = 1040, and the copy must hold the settled sum before the save
        // does.
        QVERIFY(v.ledger.openGamble(20));
        QVERIFY(v.ledger.raiseRisk(2));
        v.close();
    } else if (path == "quit") {
        v.close();
    } else if (path == "exit") {
        v.menus.mnuexit->trigger();
    } else if (path == "pending") {
        // The payout level is picked but O.K. is never pressed. The game is closed over the open
        // window, and copy and save must still agree on the level.
        w->Amtpayout[1]->click();
        v.close();
    }

    int saves = 0;
    // Starting just below the first judged event means that a first save with its own copy needs
    // that copy at or after the starting point.
    qsizetype previousSave = began - 1;
    for (qsizetype i = began; i < events.size(); ++i) {
        // Only flushes of the game's own settings count as saves of the record.
        if (events[i].kind != MemorySettings::Event::Kind::Flush || events[i].app != "velplay") continue;
        ++saves;
        // Steps back over neighbouring flushes to the nearest event of another kind, which must be
        // the writing of a copy. The index can run down to -1, so it is tested before use.
        qsizetype copy = i - 1;
        while (copy >= 0 && events[copy].kind == MemorySettings::Event::Kind::Flush)
            --copy;
        const QByteArray which = "save " + QByteArray::number(saves);
        QVERIFY2(copy >= 0 && events[copy].kind == MemorySettings::Event::Kind::Recovery,
                 which + ": no recovery copy stands before it");
        // With a copy at 10 and saves at 11 and 12, both saves find copy 10. For the second one 10
        // is not above 11, so it fails in a row that demands its own copy, but passes for the exit
        // menu, which saves twice without a change.
        if (ownCopy) QVERIFY2(copy > previousSave, which + ": the copy before it is not its own");
        QCOMPARE(copyLines(events[copy].values), seatStored(events[i]));
        previousSave = i;
    }
    // Without this a path that saved nothing would pass, because the loop would have had nothing
    // to check.
    QVERIFY(saves > 0);
}

// The record can neither be read nor written. Play starts from an empty bank with one box, and a
// coin afterwards must not bring up the same trouble again.
void TestMachine::unreadableRecordIsToldOnce() {
    GameFixture f;
    f.fakes.settings.unreadable.insert("velplay");
    f.fakes.settings.failFlush = true;
    f.fakes.settings.failReason = "/store/velplay.ini is not a regular file";
    Vel& v = f.start();
    QCOMPARE(v.player.bank, qint32(0));
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
    QVERIFY(f.fakes.dialogs.boxes[0].text.contains("/store/velplay.ini"));
    QVERIFY(f.fakes.dialogs.boxes[0].text.contains("could not be read"));
    v.COINSIN_Click();
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
}

void TestMachine::coins() {
    GameFixture f;
    Vel& v = f.start({{"soundonoff", "-1"}});
    f.fakes.sound.played.clear();
    // Puts the window in the state that follows a lack of credit: panel shown, key preview off. A
    // coin has to undo both, or the space bar would stay dead.
    v.meters.pannomoney->show();
    v.KeyPreview = false;
    // Pairs of bank text and credit text, one pair per coin. A coin is worth 20 cents, and the
    // dollar text drops the trailing zero.
    const QStringList expected = {"20", "$ 0.2", "40", "$ 0.4"};
    for (int i = 0; i < 2; ++i) {
        v.buttons.COINSIN->click();
        QCOMPARE(v.meters.PANELBANK->caption(), expected[2 * i]);
        QCOMPARE(v.meters.Lblcredit->caption(), expected[2 * i + 1]);
    }
    QVERIFY(v.meters.pannomoney->isHidden());
    QVERIFY(v.KeyPreview);
    QCOMPARE(v.player.amountinvested, qint32(40));
    QVERIFY(f.fakes.sound.played.isEmpty()); // a coin never plays a sound
    // Five below the largest 32-bit value, another 20 would overflow. The coin is refused whole,
    // and the bank is not topped up to the maximum.
    v.player.bank = 2147483647 - 5;
    v.ledger.rebase();
    v.COINSIN_Click();
    QCOMPARE(v.player.bank, qint32(2147483647 - 5)); // never past 32 bits
}

// A banknote adds 5000 and is accepted up to and including a bank of 45000, so notes alone lead to
// 50000 at most. A negative bank passes as well: -3000 becomes 2000.
void TestMachine::banknoteLimit_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("45000 is accepted") << 45000 << true;
    QTest::newRow("45001 is refused") << 45001 << false;
    QTest::newRow("50020 from coins is refused") << 50020 << false;
    QTest::newRow("0 is accepted") << 0 << true;
    QTest::newRow("negative is accepted") << -3000 << true;
}

void TestMachine::banknoteLimit() {
    QFETCH(int, bank);
    QFETCH(bool, accepted);
    GameFixture f;
    // The 7 already invested makes a wrong total visible: an accepted note gives 5007, a refused
    // one leaves 7.
    Vel& v = f.start({{"bank", QString::number(bank)}, {"soundonoff", "-1"}, {"amountinvested", "7"}});
    f.fakes.sound.played.clear();
    v.meters.pannomoney->show();
    v.KeyPreview = false;
    v.buttons.notes->click();
    QCOMPARE(f.fakes.sound.played.size(), 1); // the click, refused or not
    QCOMPARE(v.player.bank, qint32(accepted ? bank + 5000 : bank));
    QCOMPARE(v.player.amountinvested, qint32(accepted ? 5007 : 7));
    // A refused note leaves the no-money panel up and key preview off, just as they were set
    // above.
    QCOMPARE(v.meters.pannomoney->isHidden(), accepted);
    QCOMPARE(v.KeyPreview, accepted);
    QCOMPARE(v.meters.PANELBANK->caption(), plainCredit(v.player.bank));
    if (!accepted) {
        QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
        QCOMPARE(f.fakes.dialogs.boxes[0].title, QString("Velora"));
        QCOMPARE(f.fakes.dialogs.boxes[0].text,
                 QString("Sorry... You've reached the limit, \rPlease lose some more "
                         "first\r(Shouldn't take toooo long !!!)"));
    } else {
        QVERIFY(f.fakes.dialogs.boxes.isEmpty());
        if (bank == 45000) QCOMPARE(v.meters.Lblcredit->caption(), QString("$ 500"));
    }
}

void TestMachine::banknoteDuringFreeSpinsDoesNothing() {
    GameFixture f;
    Vel& v = f.start({{"soundonoff", "-1"}});
    f.fakes.sound.played.clear();
    // Free spins turn the note away earlier than the limit does: there is no click and no message,
    // where a note over the limit gives both.
    v.series.freespinmode = -1;
    v.notes_Click();
    QCOMPARE(v.player.bank, qint32(0));
    QVERIFY(f.fakes.sound.played.isEmpty());
}

// The button number is not the bet. The six buttons stand for bets of 1, 2, 3, 5, 10 and 20, so a
// bet of 5 belongs to button 4.
void TestMachine::spaceBarPressesCurrentBet_data() {
    QTest::addColumn<int>("linebet");
    QTest::addColumn<int>("button");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("5") << 5 << 4;
    QTest::newRow("10") << 10 << 5;
    QTest::newRow("20") << 20 << 6;
}

void TestMachine::spaceBarPressesCurrentBet() {
    QFETCH(int, linebet);
    QFETCH(int, button);
    GameFixture f;
    f.fakes.random.fallback = [] { return 0.5; };
    // The highest bet costs 25 lines x 20 = 500, so this credit just covers each row. With less,
    // the dearest row would show the no-money panel instead of pressing its button.
    Vel& v = f.start({{"bank", "500"}});
    v.linebet = qint16(linebet);
    QList<QSignalSpy*> spies;
    for (int i = 1; i <= 6; ++i)
        spies << new QSignalSpy(v.buttons.play[i], &SSCommand::Click);
    // Form_KeyPress() takes the key by reference and may change it, so it needs a variable and not
    // a literal.
    qint16 key = 32;
    v.Form_KeyPress(key);
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(spies[i - 1]->size(), i == button ? 1 : 0);
    qDeleteAll(spies);
    // The guard against nested key presses must be back at 0 once the spin is over, or the next
    // space would be ignored.
    QCOMPARE(v.keycount, qint16(0));
    QVERIFY(v.buttons.autoplayon->isEnabled());
}

void TestMachine::shortCreditShowsPanel() {
    GameFixture f;
    f.fakes.random.fallback = [] { return 0.5; };
    // One cent short of the cheapest spin, 25 lines at a bet of 1. The check for credit comes
    // before the key is looked at, so even an "x" brings up the panel and is left unchanged.
    Vel& v = f.start({{"bank", "24"}, {"soundonoff", "-1"}});
    f.fakes.sound.played.clear();
    QSignalSpy pressed(v.buttons.play[1], &SSCommand::Click);
    qint16 key = 'x';
    v.Form_KeyPress(key);
    QCOMPARE(pressed.size(), 0);
    QVERIFY(!v.meters.pannomoney->isHidden());
    QCOMPARE(f.fakes.sound.played.size(), 1);
    QCOMPARE(key, qint16('x'));
    // Exactly the stake is enough: with 25 the space bar presses the button.
    v.player.bank = 25;
    v.ledger.rebase();
    key = 32;
    v.Form_KeyPress(key);
    QCOMPARE(pressed.size(), 1);
}

// With enough credit a letter is turned into a space for whoever reads the key next, but it does
// not count as the space bar and starts no spin.
void TestMachine::letterBecomesSpaceAndPressesNothing() {
    GameFixture f;
    Vel& v = f.start({{"bank", "100"}});
    QSignalSpy pressed(v.buttons.play[1], &SSCommand::Click);
    qint16 key = 'a';
    v.Form_KeyPress(key);
    QCOMPARE(key, qint16(32));
    QCOMPARE(pressed.size(), 0);
    QVERIFY(v.buttons.autoplayon->isEnabled());
    QCOMPARE(v.keycount, qint16(0));
}

void TestMachine::nestedSpaceDuringSpaceSpinIsIgnored() {
    GameFixture f;
    f.fakes.random.fallback = [] { return 0.01; };
    Vel& v = f.start({{"bank", "1000"}});
    int yields = 0;
    // Auto-repeat of the held space bar, delivered inside every yield of the spin it started: it changes
    // nothing, neither the Auto On button (disabled by the spin until its own step enables it) nor the guard.
    int changed = 0, disabledAtYield = 0;
    f.fakes.pacer.onYield = [&](int) {
        ++yields;
        const bool autoplay = v.buttons.autoplayon->isEnabled();
        const qint16 keys = v.keycount;
        disabledAtYield += !autoplay;
        qint16 again = 32;
        v.Form_KeyPress(again);
        changed += autoplay != v.buttons.autoplayon->isEnabled() || keys != v.keycount || again != 32;
    };
    qint16 key = 32;
    v.Form_KeyPress(key);
    // The hook refers to locals declared after the fixture, which are destroyed before it, so it
    // is removed while they still exist.
    f.fakes.pacer.onYield = nullptr;
    QVERIFY(yields > 0);
    // One game and a single stake of 25 prove that none of the repeated key presses started a spin
    // of its own.
    QCOMPARE(v.player.games, qint32(1));
    QCOMPARE(v.player.wager, qint32(25));
    QCOMPARE(changed, 0);
    // Makes sure that at least one yield fell in the stretch where the button is disabled.
    // Otherwise the check for changes would say nothing about that state.
    QVERIFY(disabledAtYield > 0);
    QVERIFY(v.buttons.autoplayon->isEnabled());
    QCOMPARE(v.keycount, qint16(0));
}

VELORA_TEST_MAIN(TestMachine)
#include "test_machine.moc"
