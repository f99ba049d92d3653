// The side windows: options (seats, statistics, names, settings, screen size), about with its links, pay
// table.
#include "gamefixture.h"
#include "watchdog.h"
#include "windows/aboutvel.h"
#include "windows/frmveloptions.h"
#include "windows/sidewindows.h"
#include "windows/statistics.h"
#include "windows/velpays.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <limits>

using namespace velora;
using namespace velora::test;

using Store = QMap<QString, QString>;
// Lets a PlayerRecord be a column type in the data tables below. Qt needs this declaration outside
// any namespace.
Q_DECLARE_METATYPE(velora::PlayerRecord)

namespace {

// The closing \r is part of the message, and the tests compare it character for character.
const QString offlineCasino =
    QStringLiteral("Your computer needs to be connected to the internet to play casino slots online !!\r");
const QString deletePrompt = QStringLiteral("Are you sure you want to Delete Current Player's Details ?");

// Opens the window as the player does, through the menu handler, so everything the game does on
// opening happens too. The reference is good until the window closes, so a test that reopens it
// must take the new one.
FrmVelOptions& openOptions(Vel& v) {
    v.mnuplayer_Click();
    Q_ASSERT(v.side && v.side->frmveloptions);
    return *v.side->frmveloptions;
}

AboutVel& openAbout(Vel& v) {
    v.mnuabout_Click();
    Q_ASSERT(v.side && v.side->aboutvel);
    return *v.side->aboutvel;
}

// Counts how often the button click was played, by comparing the bytes of each recorded sound with
// those of the click's resource. The resource is read once, at the first call.
int clicks(const GameFixture& f) {
    static const QByteArray click = [] {
        QFile file(":/sounds/RESOURCE_ID_124");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    int n = 0;
    for (const auto& p : f.fakes.sound.played)
        n += p.wav == click;
    return n;
}

// Whole-record writes of a seat (each writes all eleven keys, "bank" among them).
int recordWrites(const GameFixture& f, const QString& seat = "1") {
    // A record write touches the "bank" key once, so counting that one path counts the records
    // written.
    return int(f.fakes.settings.writes.count(MemorySettings::path("velplay", "player" + seat, "bank")));
}

// Lists the selected options in a fixed order: counter, speed, payout, sound. The tests compare
// whole lists, so an expected list must keep this order. The counter and sound options are
// numbered from 1, the others from 0.
QStringList checkedSettings(const FrmVelOptions& w) {
    QStringList on;
    for (int k = 1; k <= 2; ++k)
        if (w.wincounter[k]->isChecked()) on << "wincounter" + QString::number(k);
    for (int k = 0; k <= 4; ++k)
        if (w.setspeed[k]->isChecked()) on << "setspeed" + QString::number(k);
    for (int k = 0; k <= 2; ++k)
        if (w.Amtpayout[k]->isChecked()) on << "Amtpayout" + QString::number(k);
    for (int k = 1; k <= 2; ++k)
        if (w.sounds[k]->isChecked()) on << "sounds" + QString::number(k);
    return on;
}

// Puts values straight into the fake store. They do not appear in its list of writes, so
// recordWrites() does not count them.
void storeSeat(GameFixture& f, const QString& seat, const QMap<QString, QString>& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
        f.fakes.settings.values.insert(MemorySettings::path("velplay", "player" + seat, it.key()),
                                       it.value());
}

// Its figures are chosen for the statistics: 1999 won on 1000 wagered is 199.9 per cent, shown as
// 199, and a bank of 300 against 500 invested is -200.
const QMap<QString, QString> annRecord = {
    {"howmanyspins", "3"}, {"soundonoff", "0"},       {"machinepay", "3"},     {"winroll", "1"},
    {"reelspeed", "4"},    {"amountinvested", "500"}, {"wager", "1000"},       {"total", "1999"},
    {"bank", "300"},       {"games", "10"},           {"currentplayer", "Ann"}};

using Labels = QStringList;
// The order is the one the statistics texts use, so an expected list can be compared label by
// label.
Labels labelsOf(const FrmVelOptions& w) {
    return {w.lblcurrentplayer->caption(), w.lblgames->caption(),    w.lblwager->caption(),
            w.lbltotalwon->caption(),      w.lblwinlose->caption(),  w.lblreturned->caption(),
            w.lblinvested->caption(),      w.lblfreespins->caption()};
}

// The widest name a seat can carry: twelve of the widest letter a name can show (names are shown
// upper-cased).
QString widestName(const QFont& font) {
    // Looks through the printable Latin-1 characters in upper case, starting from W, and keeps the
    // widest in this font. Twelve is the longest name the name box accepts.
    const QFontMetrics fm(font);
    QChar widest = 'W';
    for (ushort u = 0x21; u <= 0xff; ++u) {
        const QChar c = QChar(u).toUpper();
        if (c.isPrint() && fm.horizontalAdvance(c) > fm.horizontalAdvance(widest)) widest = c;
    }
    return QString(12, widest);
}

// Where a control draws its text, in its parent's coordinates, for the text it shows; and where an option
// draws its indicator.
QRect textExtent(const QWidget* w, const QString& shown) {
    // The widget has to be a radio button, an SSCommand or a label: whatever is not one of the
    // first two is treated as a label.
    const QFontMetrics fm(w->font());
    const int width = fm.horizontalAdvance(shown);
    QRect box;
    // The style decides where a radio button's text begins, to the right of its indicator, so the
    // style is asked instead of assuming an offset.
    if (auto* o = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(o);
        opt.text = o->text();
        const QRect contents = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o);
        box = QRect(contents.left(), contents.center().y() - fm.height() / 2, width, fm.height());
    } else if (qobject_cast<const SSCommand*>(w)) {
        box = w->rect().adjusted(2, 2, -2, -2); // inside the bevel, centred
        // Centred text that is too wide sticks out on both sides, so its left edge moves out of
        // the box as well and the callers' check on either edge catches it.
        box = QRect(box.center().x() - width / 2, box.top(), width, box.height());
    } else {
        box = static_cast<const QLabel*>(w)->contentsRect();
        box.setWidth(width);
    }
    // Moved into the parent's coordinates, so the result can be compared with geometry() and with
    // the extents of other controls in the same parent.
    return box.translated(w->pos());
}
QRect indicatorOf(const QRadioButton* o) {
    QStyleOptionButton opt;
    opt.initFrom(o);
    return o->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, o).translated(o->pos());
}

} // namespace

// Opens the options, about and pay table windows through the game's own menu handlers and works
// their controls as a player would. Each test builds a GameFixture, whose fakes stand in for the
// store, sound, message boxes, screen modes, links and yields. The tests prepare those fakes first
// and afterwards read what was recorded in them. Seat data must be in the fake store before the
// window that reads it is opened, because an open window has already taken its captions from
// there.
class TestWindows : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { art::load(); }
    // Qt Test runs this after each test and each data row. linkKindsAndFailures() sets an override
    // cursor, and a check that fails halfway would otherwise leave it to the tests that follow.
    // With no override in force the call does nothing.
    void cleanup() { QGuiApplication::restoreOverrideCursor(); }

    void closeEveryWay_data();
    void closeEveryWay();
    void gameKeepsItsLookBehindASideWindow_data();
    void gameKeepsItsLookBehindASideWindow();
    void optionsClicksAndWrites_data();
    void optionsClicksAndWrites();
    void openingSavesFirstAndShowsTheGame();
    void openingSeatCaptions();
    void everyTextFitsItsBox();
    void seatCaptionsCondenseOnlyToFit_data();
    void seatCaptionsCondenseOnlyToFit();
    void closingStoresSpeed_data();
    void closingStoresSpeed();
    void reopeningStartsFromStoredLayout();

    void settingOptions_data();
    void settingOptions();
    void openingSelectsFromValues_data();
    void openingSelectsFromValues();

    void seatSwitch_data();
    void seatSwitch();
    void settingDroppedBySeatSwitch();
    void seatChosenDuringTheSwitchYield();
    void statisticsTexts_data();
    void statisticsTexts();

    void nameEntry_data();
    void nameEntry();
    void namesShownAsWritten_data();
    void namesShownAsWritten();
    void deletion_data();
    void deletion();

    void screenSize_data();
    void screenSize();

    void linksOffline();
    void linksOnline();
    void linkKindsAndFailures_data();
    void linkKindsAndFailures();
};

void TestWindows::closeEveryWay_data() {
    // The enum travels as an int, so it needs no meta type of its own.
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("pay table, Close Paytable") << int(SideWindow::Paytable) << false;
    QTest::newRow("pay table, close box") << int(SideWindow::Paytable) << true;
    QTest::newRow("about, play button") << int(SideWindow::About) << false;
    QTest::newRow("about, close box") << int(SideWindow::About) << true;
    QTest::newRow("options, O.K.") << int(SideWindow::Options) << false;
    QTest::newRow("options, close box") << int(SideWindow::Options) << true;
}

void TestWindows::closeEveryWay() {
    QFETCH(int, which);
    QFETCH(bool, closeBox);
    GameFixture f;
    Vel& v = f.start();
    // The button is disabled when the game loads. It is enabled here so that the last check can
    // tell which windows take it away.
    v.buttons.doublebutton->setEnabled(true);
    // Put up so that opening the pay table can be seen to take it down again.
    v.meters.pannomoney->show();
    QWidget* w = nullptr;
    SSCommand* own = nullptr;
    switch (SideWindow(which)) {
    case SideWindow::Paytable:
        v.mnuptble_Click();
        w = v.side->velpays;
        own = v.side->velpays->btnunloadpays;
        QVERIFY(v.meters.pannomoney->isHidden());
        QCOMPARE(w->windowTitle(), QString("VEL  PAYTABLE"));
        break;
    case SideWindow::About:
        w = &openAbout(v);
        own = v.side->aboutvel->SSCommand3;
        QCOMPARE(w->windowTitle(), QString("About Velora"));
        break;
    case SideWindow::Options:
        w = &openOptions(v);
        own = v.side->frmveloptions->btnokplayer;
        QCOMPARE(w->windowTitle(), QString("VEL Options"));
        break;
    }
    QVERIFY(w->isVisible());
    QVERIFY(w->isEnabled()); // a window of its own, not disabled with the game
    // The game is locked by a state of its own, separate from Qt's enabled flag, which would turn
    // its controls grey.
    QVERIFY(!v.isWindowEnabled());
    v.hide(); // closing through the play button or the options shows the game window again

    // Closing may delete the window or just hide it. The guarded pointer becomes null in the first
    // case, so both can be checked without touching a dead object.
    QPointer<QWidget> alive(w);
    if (closeBox)
        w->close();
    else
        QTest::mouseClick(own, Qt::LeftButton);
    QVERIFY(v.isWindowEnabled());
    QVERIFY(!alive || alive->isHidden());
    // The game's pointers to its side windows must all be null again, or it would still count one
    // as open.
    QVERIFY(!v.side->velpays && !v.side->aboutvel && !v.side->frmveloptions);
    // The game window was hidden above. The options window shows it again however it is closed,
    // the about window only through its own button, and the pay table in neither case.
    const bool shows =
        SideWindow(which) == SideWindow::Options || (SideWindow(which) == SideWindow::About && !closeBox);
    QCOMPARE(v.isVisible(), shows);
    // Only the options window takes the Double Up chance away.
    QCOMPARE(v.buttons.doublebutton->isEnabled(), SideWindow(which) != SideWindow::Options);
}

void TestWindows::gameKeepsItsLookBehindASideWindow_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("about") << int(SideWindow::About);
    QTest::newRow("pay table") << int(SideWindow::Paytable);
    QTest::newRow("options") << int(SideWindow::Options);
}

// Behind a side window the game only ignores input, as a window behind a dialog does: nothing fades, the
// menus stay as they were, and a click or a key reaches none of its controls.
void TestWindows::gameKeepsItsLookBehindASideWindow() {
    QFETCH(int, which);
    GameFixture f;
    Vel& v = f.start({{"bank", "1000"}, {"currentplayer", "Ann"}});
    v.show();
    // The picture is taken before the side window opens, and the one taken behind it must match it
    // pixel for pixel.
    const QImage before = v.grab().toImage();
    switch (SideWindow(which)) {
    case SideWindow::About:
        v.mnuabout_Click();
        break;
    case SideWindow::Paytable:
        v.mnuptble_Click();
        break;
    case SideWindow::Options:
        v.mnuplayer_Click();
        break;
    }
    QVERIFY(!v.isWindowEnabled());
    // The controls keep their own enabled state. Disabling them would be an easy way to block
    // input, but it would change how they are drawn.
    QVERIFY(v.buttons.COINSIN->isEnabled() && v.menuBar()->isEnabled() && v.menus.mnuabout->isEnabled());
    const QImage behind = v.grab().toImage();
    QCOMPARE(behind.size(), before.size());
    QVERIFY2(behind == before, "the game window changed its look behind the side window");

    // The pressed signal is the first sign of a mouse press on a button, so not even a press
    // without a release may get through.
    QSignalSpy downs(v.buttons.COINSIN, &QAbstractButton::pressed);
    QSignalSpy menu(v.menus.mnuptble, &QAction::triggered);
    QTest::mouseClick(v.buttons.COINSIN, Qt::LeftButton);
    const QRect paytable = v.menuBar()->actionGeometry(v.menus.mnuptble);
    QTest::mouseClick(v.menuBar(), Qt::LeftButton, {}, paytable.center());
    QTest::keyClick(v.buttons.COINSIN, Qt::Key_Space);
    // Alt+P is the shortcut of the "&Paytable" menu.
    QTest::keyClick(v.menuBar(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(downs.count(), 0);
    QCOMPARE(menu.count(), 0);
    QCOMPARE(v.player.bank, 1000);

    // Once the side window is closed, the same click acts again.
    for (QWidget* w :
         std::initializer_list<QWidget*>{v.side->aboutvel, v.side->velpays, v.side->frmveloptions})
        if (w) w->close();
    // One of the three windows was open, whichever the row chose, and the loop has closed it.
    QVERIFY(v.isWindowEnabled());
    QTest::mouseClick(v.buttons.COINSIN, Qt::LeftButton);
    QCOMPARE(downs.count(), 1);
    // One click on COINSIN adds 20 to the bank. The 1000 checked earlier shows that the blocked
    // click added nothing.
    QCOMPARE(v.player.bank, 1020);
}

void TestWindows::optionsClicksAndWrites_data() {
    QTest::addColumn<bool>("okButton");
    QTest::addColumn<int>("closeClicks");
    QTest::addColumn<int>("closeWrites");
    // The O.K. button gives one click and one record write more than the close box.
    QTest::newRow("close box") << false << 1 << 1;
    QTest::newRow("O.K. Close and save changes") << true << 2 << 2;
}

void TestWindows::optionsClicksAndWrites() {
    QFETCH(bool, okButton);
    QFETCH(int, closeClicks);
    QFETCH(int, closeWrites);
    GameFixture f;
    // The sound is switched on (-1) because this test counts clicks.
    Vel& v = f.start({{"soundonoff", "-1"}});
    // Counted from here, so that anything played while the game started is left out.
    const int before = clicks(f);
    FrmVelOptions& w = openOptions(v);
    QCOMPARE(clicks(f) - before, 2); // the menu's and the window's
    QCOMPARE(recordWrites(f), 1);
    // The highlight boxes are all shown so that closing the window can be seen to hide every one
    // of them.
    for (int i = 1; i <= 15; ++i)
        v.reels.flasher[i]->show();
    // The text is entered without Return. It must not become the player's name when the window
    // closes.
    w.player1->setText("half typed");
    if (okButton)
        w.btnokplayer->click();
    else
        w.close();
    QCOMPARE(clicks(f) - before, 2 + closeClicks);
    QCOMPARE(recordWrites(f), 1 + closeWrites);
    for (int i = 1; i <= 15; ++i)
        QVERIFY(v.reels.flasher[i]->isHidden());
    QCOMPARE(f.stored("currentplayer"), QString()); // the text in the name box is not a name
}

void TestWindows::openingSavesFirstAndShowsTheGame() {
    GameFixture f;
    Vel& v = f.start(annRecord);
    // The game moved on since the record was read at start-up.
    v.player.bank = 250;
    v.player.games = 12;
    v.player.wager = 1040;
    // The record was changed directly, so the ledger is rebased on the new figures before the
    // window opens.
    v.ledger.rebase();
    FrmVelOptions& w = openOptions(v);
    // The opening has to save before it reads. The store still held a bank of 300, so reading
    // first would have thrown away the play since the start.
    QCOMPARE(f.stored("bank"), QString("250"));
    QCOMPARE(v.player.bank, qint32(250));
    QCOMPARE(v.meters.PANELBANK->caption(), QString("250"));
    // The bank counts hundredths: 250 is shown as 2.5, without a closing zero.
    QCOMPARE(v.meters.Lblcredit->caption(), QString("$ 2.5"));
    QCOMPARE(v.windowTitle(), QString("Current Player       ANN"));
    // Upper case is for display alone, and the store keeps the name as it was typed.
    QCOMPARE(f.stored("currentplayer"), QString("Ann"));
    QVERIFY(w.machine[1]->isChecked());
    QCOMPARE(w.machine[1]->caption(), QString("ANN"));
    // The opening's own texts, written after the seat switch's.
    QCOMPARE(labelsOf(w), Labels({"Current Player    ANN", "Games Played            12",
                                  "Total Wagered           1040", "Total Won                   1999",
                                  "Winning/Losing           -250", "Returned To Player     % 192",
                                  "Total Invested             500", "Freespins Won            3"}));
    // The options are numbered by position and not by value: a reel speed of 4 is the third speed,
    // setspeed2, and a machine pay of 3 is Amtpayout1.
    QCOMPARE(checkedSettings(w), QStringList({"wincounter1", "setspeed2", "Amtpayout1", "sounds2"}));
    QCOMPARE(w.speedlab->caption(), QString("Current Speed =   3"));
    QCOMPARE(w.wincounter[1]->text(), QString(" ON"));
    QCOMPARE(w.wincounter[2]->text(), QString());
}

void TestWindows::openingSeatCaptions() {
    GameFixture f;
    storeSeat(f, "2", {{"currentplayer", "Ann"}});
    storeSeat(f, "5", {{"currentplayer", "zoë"}});
    // Three blanks are a name like any other, so seat 6 must show them and not "Vacant". Seat 5
    // checks that upper case works beyond ASCII.
    storeSeat(f, "6", {{"currentplayer", "   "}, {"bank", "40"}});
    Vel& v = f.start();
    FrmVelOptions& w = openOptions(v);
    const QStringList captions = {w.machine[1]->caption(), w.machine[2]->caption(), w.machine[3]->caption(),
                                  w.machine[4]->caption(), w.machine[5]->caption(), w.machine[6]->caption()};
    QCOMPARE(captions, QStringList({"Vacant", "ANN", "Vacant", "Vacant", QString::fromUtf8("ZOË"), "   "}));
    // Opening the window writes the current seat's record. The other seats' stored names stay as
    // they were.
    QCOMPARE(f.stored("currentplayer", "2"), QString("Ann"));
    // Nothing played: the heads alone.
    QCOMPARE(labelsOf(w), Labels({"Current Player    ", "Games Played      ", "Total Wagered     ",
                                  "Total Won      ", "Winning/Losing     ", "Returned To Player     ",
                                  "Total Invested      ", "Freespins Won     "}));
}

// Every caption and figure of the options window lies inside its stored box and clear of its neighbours: the
// widest names on the seats, every statistic with the widest figure a 32-bit value gives, the settings.
void TestWindows::everyTextFitsItsBox() {
    GameFixture f;
    Vel& v = f.start();
    // A pointer and not a reference, because the window is closed and opened again for each record
    // below.
    FrmVelOptions* w = &openOptions(v);
    const QString name = widestName(w->machine[1]->font());
    QVERIFY(QFontMetrics(w->machine[1]->font()).horizontalAdvance(name) >=
            QFontMetrics(w->machine[1]->font()).horizontalAdvance(QString(12, 'W')));
    // The names are stored while the window is open and are read at the next opening. Odd seats
    // get the widest name and even seats twelve times M.
    for (int k = 1; k <= 6; ++k)
        storeSeat(f, QString::number(k), {{"currentplayer", k % 2 ? name : QString(12, 'M')}});
    w->close();

    // Checks the left and right edges only. On a failure it prints the width needed and the width
    // there is, which tells how far a caption has to shrink.
    auto fits = [](const QWidget* widget, const QString& shown) {
        const QRect text = textExtent(widget, shown);
        const QRect box = widget->geometry();
        const bool inside = text.left() >= box.left() && text.right() <= box.right();
        if (!inside)
            qWarning("%s: \"%s\" needs %d pixels, has %d", qPrintable(widget->objectName()),
                     qPrintable(shown), text.width(), box.right() - text.left() + 1);
        return inside;
    };

    // Each writer's texts, with each figure at both ends of the 32-bit range.
    const qint32 ends[] = {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    // The free spins are held in 16 bits, so their extremes are smaller than those of the other
    // figures.
    const qint16 spins[] = {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    QList<PlayerRecord> records;
    for (int i = 0; i < 2; ++i) {
        PlayerRecord r;
        r.currentplayer = name;
        r.games = ends[i];
        r.howmanyspins = spins[i];
        // With 100 wagered the percentage is total * 100 / 100, the total itself, so that label
        // gets a figure as wide as the range allows.
        r.wager = 100;
        r.total = r.bank = ends[i]; // a percentage and a winning/losing figure of the same
        records << r;
        // The second record of each pair puts the extremes into the wagered and invested figures,
        // which the first one leaves small.
        r.wager = r.amountinvested = ends[i];
        r.bank = 0;
        records << r;
    }
    int checked = 0;
    for (const PlayerRecord& r : records) {
        // The window itself, opened on such a record: what it shows.
        v.player = r;
        v.ledger.rebase();
        // The game's record and the stored seat have to agree. Closing the window wrote seat 1
        // again, so the name put there earlier has to be stored anew.
        saveRecord(f.fakes.settings, "1", r);
        w = &openOptions(v);
        VLabel* labels[8] = {w->lblcurrentplayer, w->lblgames,    w->lblwager,    w->lbltotalwon,
                             w->lblwinlose,       w->lblreturned, w->lblinvested, w->lblfreespins};
        // The three writers use different heads and runs of blanks, so each is measured, including
        // the two that this test does not trigger in the window.
        for (StatsWriter writer : {StatsWriter::Opening, StatsWriter::SeatSwitch, StatsWriter::Deletion}) {
            // The velora:: is needed, because inside this class the plain name means the test slot
            // statisticsTexts().
            const StatsTexts t = velora::statisticsTexts(writer, r);
            // A writer may leave a label alone, for instance when a difference does not fit in 32
            // bits. It then gives no text, and there is nothing to measure.
            for (int i = 0; i < 8; ++i)
                if (t[i]) {
                    QVERIFY(fits(labels[i], *t[i]));
                    ++checked;
                }
        }
        for (VLabel* l : labels)
            QVERIFY(fits(l, l->text()));
        for (int k = 1; k <= 6; ++k)
            QVERIFY(fits(w->machine[k], w->machine[k]->caption()));
        QCOMPARE(w->machine[1]->caption(), name);
        QVERIFY(fits(w->lblcurrentplayer, "Current Player    " + name));
        w->close();
    }
    // Four records, three writers and eight labels make at most 96 texts. Asking for more than 48
    // makes sure that the loop did not pass by skipping most of them.
    QVERIFY(checked > 3 * 8 * 2);

    w = &openOptions(v);
    // The settings, every caption each option can carry, clear of the options beside them.
    w->wincounter[1]->setText(" ON ");
    // In use only the selected counter option carries a caption. Both get theirs here so that the
    // two can be measured side by side.
    w->wincounter[2]->setText(" OFF");
    // Gives the speed label its text before that label is measured below.
    w->setspeed_Click(4);
    QList<QRadioButton*> options;
    for (QRadioButton* o : w->findChildren<QRadioButton*>()) {
        // A single "&" marks a shortcut letter and takes no room on the screen, so it is left out
        // of the width.
        QVERIFY(fits(o, o->text().remove('&')));
        options << o;
    }
    // Only options with the same parent are compared, because the extents are in the parent's
    // coordinates. The text of one may touch neither the indicator nor the text of another.
    for (QRadioButton* a : options)
        for (QRadioButton* b : options)
            if (a != b && a->parent() == b->parent()) {
                const QRect text = textExtent(a, a->text().remove('&'));
                QVERIFY2(!text.intersects(indicatorOf(b)) && !text.intersects(textExtent(b, b->text())),
                         qPrintable(a->text() + " runs into " + b->text()));
            }
    for (SSCommand* b : w->findChildren<SSCommand*>())
        QVERIFY(fits(b, b->text()));
    for (VLabel* l : {w->lblplayername, w->fastslow, w->speedlab})
        QVERIFY(fits(l, l->text()));
    // The prompt's run of blanks leaves the name box room: its two parts lie either side of the box.
    const QFontMetrics prompt(w->lblplayername->font());
    const int left = w->lblplayername->x();
    // The prompt is one label with 34 blanks in the middle, and the name box sits over that gap.
    // The first part must end before the box and the blanks must reach past its right edge.
    QVERIFY(left + prompt.horizontalAdvance("Input Player Name") <= w->player1->x());
    QVERIFY(left + prompt.horizontalAdvance("Input Player Name" + QString(34, ' ')) >=
            w->player1->geometry().right());
    // The note's lines, inside its box.
    const QFontMetrics note(w->Text1->font());
    const QStringList lines = w->Text1->toPlainText().split('\n');
    // Each line has to fit without wrapping, with 4 pixels allowed for margins. Wrapping would
    // push the text beyond the three lines that the height check allows for.
    for (const QString& line : lines)
        QVERIFY2(note.horizontalAdvance(line) + 4 <= w->Text1->viewport()->width(), qPrintable(line));
    QVERIFY(note.lineSpacing() * 3 + 4 <= w->Text1->viewport()->height());
    // The 16 pixels allow for the space the frame takes beside its title.
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        QVERIFY2(QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16 <= g->width(),
                 qPrintable(g->title()));
}

// A seat's caption keeps the face of the text around it where it fits, and is condensed just enough where it
// does not: when the window opens and when a name is typed over a caption of the other kind.
void TestWindows::seatCaptionsCondenseOnlyToFit_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed"); // entered in the name box once the window is open; none when empty
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("condensed");
    const QString widest = "<widest>"; // twelve of the face's widest letter
    const QString none;
    QTest::newRow("vacant") << none << none << QString("Vacant") << false;
    QTest::newRow("short name") << QString("Alice") << none << QString("ALICE") << false;
    QTest::newRow("twelve letters that fit")
        << QString("Maximilianus") << none << QString("MAXIMILIANUS") << false;
    QTest::newRow("twelve W") << QString(12, 'w') << none << QString(12, 'W') << true;
    QTest::newRow("widest name") << widest << none << widest << true;
    // This row and the next go from one kind of caption to the other, so they show that the
    // condensing is worked out afresh for each name and is also taken back.
    QTest::newRow("short typed over the widest") << widest << QString("Alice") << QString("ALICE") << false;
    QTest::newRow("widest typed over a short one") << QString("Alice") << widest << widest << true;
}

void TestWindows::seatCaptionsCondenseOnlyToFit() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, condensed);
    GameFixture f;
    Vel& v = f.start();
    // This first opening serves only to learn the font. The stored name is seen at the second one.
    FrmVelOptions* w = &openOptions(v);
    const QFont face = w->lblplayername->font(); // the window's bold face
    const QString widest = widestName(face);
    for (QString* name : {&stored, &typed, &shown})
        name->replace("<widest>", widest);
    w->close();
    // The order matters. Closing writes the current record to seat 1, so the name is stored after
    // the close. The game's own record needs it as well, since the next opening saves that record
    // before it reads and would otherwise put the old name back.
    storeSeat(f, "1", {{"currentplayer", stored}});
    v.player.currentplayer = stored;
    w = &openOptions(v);
    if (!typed.isEmpty()) {
        QTest::keyClicks(w->player1, typed);
        // Return is what enters the name. Typing alone changes no caption.
        QTest::keyClick(w->player1, Qt::Key_Return);
    }
    SSOption* seat = w->machine[1];
    QCOMPARE(seat->caption(), shown);
    QFont font = seat->font();
    // Family, weight and size must match the text around the seat. The stretch is the one thing
    // that may differ.
    QCOMPARE(font.family(), face.family());
    QCOMPARE(font.bold(), true);
    QCOMPARE(font.pointSizeF(), face.pointSizeF());
    const QRect box = seat->geometry();
    QVERIFY2(textExtent(seat, shown).right() <= box.right(),
             qPrintable(QString("%1 pixels wide").arg(textExtent(seat, shown).width())));
    if (!condensed) {
        QCOMPARE(font.stretch(), int(QFont::Unstretched));
        return;
    }
    // Condensed only as far as needed, and not so far that it stops reading as letters.
    QVERIFY2(font.stretch() >= 60, qPrintable(QString::number(font.stretch())));
    // The condensing has to be the least that works: one per cent wider and the same caption must
    // run past its box. The -1 is there because the last pixel of a text starting at x is x +
    // width - 1.
    font.setStretch(font.stretch() + 1);
    QVERIFY(textExtent(seat, shown).left() + QFontMetrics(font).horizontalAdvance(shown) - 1 > box.right());
}

void TestWindows::closingStoresSpeed_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("stored");
    // Only 0 is replaced. The other two rows show that a negative speed and a plain one are stored
    // as they stand.
    QTest::newRow("0 becomes 1") << 0 << "1";
    QTest::newRow("negative kept") << -3 << "-3";
    QTest::newRow("8 kept") << 8 << "8";
}

void TestWindows::closingStoresSpeed() {
    QFETCH(int, speed);
    QFETCH(QString, stored);
    GameFixture f;
    Vel& v = f.start();
    // Set on the game and not in the store, so that the value goes through the save and the
    // reading back that opening does.
    v.player.reelspeed = qint16(speed);
    FrmVelOptions& w = openOptions(v);
    QCOMPARE(int(v.player.reelspeed), speed); // the opening read back what it saved
    w.close();
    QCOMPARE(f.stored("reelspeed"), stored);
}

void TestWindows::reopeningStartsFromStoredLayout() {
    GameFixture f;
    Vel& v = f.start({{"soundonoff", "-1"}, {"reelspeed", "10"}});
    FrmVelOptions& first = openOptions(v);
    // Leaves the first window with sound off and the second speed selected. Neither may show in
    // the next window.
    first.sounds[2]->click();
    first.setspeed[1]->click();
    first.close();
    QCOMPARE(f.stored("soundonoff"), QString("0"));
    QCOMPARE(f.stored("reelspeed"), QString("2"));
    // Neither 5 nor 3 selects an option, so the new window has to show what its own layout starts
    // with.
    v.player.soundonoff = 5; // a value no option stands for
    v.player.reelspeed = 3;
    FrmVelOptions& again = openOptions(v);
    QVERIFY(&again != &first);
    // sounds1 is the layout's own selection and no speed is selected at all. Had the first
    // window's state lingered, sounds2 and setspeed1 would be listed here.
    QCOMPARE(checkedSettings(again), QStringList({"wincounter2", "Amtpayout0", "sounds1"}));
    QCOMPARE(again.speedlab->caption(), QString());
    // The opening shows an odd value as best it can but does not correct it.
    QCOMPARE(v.player.soundonoff, qint16(5));
}

void TestWindows::settingOptions_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    // The index is the option's place in its group and the value is what the record stores, and
    // the two do not run in step: payout options 0, 1 and 2 stand for 5, 3 and 2, and the five
    // speeds for 1, 2, 4, 8 and 10.
    QTest::newRow("Realistic") << "Amtpayout" << 0 << "machinepay" << 5;
    QTest::newRow("Loose") << "Amtpayout" << 1 << "machinepay" << 3;
    QTest::newRow("Dream Machine") << "Amtpayout" << 2 << "machinepay" << 2;
    QTest::newRow("speed 1") << "setspeed" << 0 << "reelspeed" << 1;
    QTest::newRow("speed 2") << "setspeed" << 1 << "reelspeed" << 2;
    QTest::newRow("speed 3") << "setspeed" << 2 << "reelspeed" << 4;
    QTest::newRow("speed 4") << "setspeed" << 3 << "reelspeed" << 8;
    QTest::newRow("speed 5") << "setspeed" << 4 << "reelspeed" << 10;
    QTest::newRow("counter on") << "wincounter" << 1 << "winroll" << 1;
    QTest::newRow("counter off") << "wincounter" << 2 << "winroll" << 0;
    QTest::newRow("sound on") << "sounds" << 1 << "soundonoff" << -1;
    QTest::newRow("sound off") << "sounds" << 2 << "soundonoff" << 0;
}

void TestWindows::settingOptions() {
    QFETCH(QString, group);
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(int, value);
    GameFixture f;
    // Every setting starts on a value other than the one chosen, so each choice is seen to change it.
    Vel& v = f.start({{"machinepay", value == 3 ? "2" : "3"},
                      {"reelspeed", value == 2 ? "4" : "2"},
                      {"winroll", value == 1 ? "0" : "1"},
                      {"soundonoff", value == -1 ? "0" : "-1"}});
    FrmVelOptions& w = openOptions(v);
    // Taken after the opening, which writes a record and may play sounds, so that what follows
    // counts the choice alone.
    const int writes = int(f.fakes.settings.writes.size());
    const int sounds = int(f.fakes.sound.played.size());
    const int stops = f.fakes.sound.stops;
    SSOption* o = group == "Amtpayout"    ? w.Amtpayout[index]
                  : group == "setspeed"   ? w.setspeed[index]
                  : group == "wincounter" ? w.wincounter[index]
                                          : w.sounds[index];
    // Clicked near the left edge, on the indicator. A radio button reacts only on its indicator
    // and text, and the middle of a wide option with a short or empty caption may lie beyond both.
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    QVERIFY(o->isChecked());
    const PlayerRecord& p = v.player;
    const int now = key == "machinepay"  ? p.machinepay
                    : key == "reelspeed" ? p.reelspeed
                    : key == "winroll"   ? p.winroll
                                         : p.soundonoff;
    QCOMPARE(now, value); // in force at once, for the game's running timers and the next spin
    QCOMPARE(int(f.fakes.settings.writes.size()), writes); // stored only when the window closes
    QCOMPARE(int(f.fakes.sound.played.size()), sounds);    // the options make no sound
    QCOMPARE(f.fakes.sound.stops, stops + (key == "soundonoff" && value == 0 ? 1 : 0)); // off is silence now
    // The label gives the place and not the stored speed: option 4 stores 10 and reads 5.
    if (group == "setspeed")
        QCOMPARE(w.speedlab->caption(), "Current Speed =   " + QString::number(index + 1));
    if (group == "wincounter") {
        // The caption moves with the choice, and the option that is not selected shows no text.
        QCOMPARE(w.wincounter[1]->text(), QString(index == 1 ? " ON" : ""));
        QCOMPARE(w.wincounter[2]->text(), QString(index == 2 ? " OFF" : ""));
    }
    w.close();
    QCOMPARE(f.stored(key), QString::number(value));
}

void TestWindows::openingSelectsFromValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("checked");
    // The value the record holds once the window is open. It differs from the value put in for one
    // row only, the counter at 2, which becomes 0.
    QTest::addColumn<int>("after");
    // What a game without a stored record shows. Each row names its difference from this.
    const QString base = "wincounter2 setspeed0 Amtpayout0 sounds2";
    auto without = [&](const QString& gone) {
        QStringList l = base.split(' ');
        l.removeAll(gone);
        return l;
    };
    QTest::newRow("speed 3: no speed option") << "reelspeed" << 3 << without("setspeed0") << 3;
    QTest::newRow("speed 12") << "reelspeed" << 12 << without("setspeed0") << 12;
    QTest::newRow("speed 0") << "reelspeed" << 0 << without("setspeed0") << 0;
    QTest::newRow("payout 7: no payout option") << "machinepay" << 7 << without("Amtpayout0") << 7;
    QTest::newRow("sound 1: ON stays selected, silent")
        << "soundonoff" << 1 << QStringList({"wincounter2", "setspeed0", "Amtpayout0", "sounds1"}) << 1;
    QTest::newRow("counter 2 shows OFF and becomes 0") << "winroll" << 2 << base.split(' ') << 0;
    QTest::newRow("counter 1") << "winroll" << 1
                               << QStringList({"wincounter1", "setspeed0", "Amtpayout0", "sounds2"}) << 1;
}

void TestWindows::openingSelectsFromValues() {
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QStringList, checked);
    QFETCH(int, after);
    GameFixture f;
    Vel& v = f.start();
    PlayerRecord& p = v.player;
    // A reference into the game's own record, so the same variable sets the value before the
    // opening and reads it back after.
    qint16& field = key == "reelspeed"    ? p.reelspeed
                    : key == "machinepay" ? p.machinepay
                    : key == "soundonoff" ? p.soundonoff
                                          : p.winroll;
    field = qint16(value);
    FrmVelOptions& w = openOptions(v);
    QCOMPARE(checkedSettings(w), checked);
    QCOMPARE(int(field), after);
    // None of the speeds in these rows has an option, so the label stays blank.
    if (key == "reelspeed") QCOMPARE(w.speedlab->caption(), QString());
}

void TestWindows::seatSwitch_data() {
    QTest::addColumn<Store>("stored");
    QTest::addColumn<PlayerRecord>("loaded");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<Labels>("labels");
    QTest::addColumn<QString>("seatCaption");
    QTest::addColumn<QString>("speedlab");

    // Seat 1 is current with its sound on; the switch keeps the sound setting when the seat has none.
    PlayerRecord empty;
    // A seat without a record gets a machine pay of 5 and a speed of 1. The sound setting is not
    // reset but carries over from the seat that was current.
    empty.soundonoff = -1;
    empty.machinepay = 5;
    empty.reelspeed = 1;
    QTest::newRow("seat without a record")
        << QMap<QString, QString>() << empty
        << QStringList({"wincounter2", "setspeed0", "Amtpayout0", "sounds1"})
        << Labels({"Current Player    ", "Games Played          ", "Total Wagered         ",
                   "Total Won          ", "Winning/Losing      ", "Returned To Player ",
                   "Total Invested     ", "Freespins Won     "})
        << "Vacant"
        << "Current Speed =   1";

    // The same figures as annRecord, in the order of the record's fields: spins, sound, payout,
    // counter, speed, invested, wagered, won, bank, games, name.
    PlayerRecord ann{3, 0, 3, 1, 4, 500, 1000, 1999, 300, 10, "Ann"};
    const Labels annLabels = {"Current Player   ANN",           "Games Played            10",
                              "Total Wagered           1000",   "Total Won                   1999",
                              "Winning/Losing           -200",  "Returned To Player     % 199",
                              "Total Invested             500", "Freespins Won     3"};
    QTest::newRow("full record") << annRecord << ann
                                 << QStringList({"wincounter1", "setspeed2", "Amtpayout1", "sounds2"})
                                 << annLabels << "ANN"
                                 << "Current Speed =   3";

    QMap<QString, QString> noBank = annRecord;
    noBank.remove("bank");
    PlayerRecord annNoBank = ann;
    // The key that cannot be read gives 0, so the winning figure becomes 0 - 500 = -500. The other
    // values of the record are still loaded.
    annNoBank.bank = 0;
    annNoBank.reelspeed =
        1; // a key that cannot be read sets the fastest speed, even after the speed was read
    Labels noBankLabels = annLabels;
    noBankLabels[4] = "Winning/Losing           -500";
    QTest::newRow("missing key") << noBank << annNoBank
                                 << QStringList({"wincounter1", "setspeed0", "Amtpayout1", "sounds2"})
                                 << noBankLabels << "ANN"
                                 << "Current Speed =   1";

    QMap<QString, QString> oddSpeed = annRecord;
    oddSpeed["reelspeed"] = "3";
    // The record takes the 3 as it is. Seat 1 ran at speed 8, which is setspeed3 and reads 4, and
    // this is what the window goes on showing.
    PlayerRecord annOdd = ann;
    annOdd.reelspeed = 3;
    // No option for 3: seat 1's speed option and label stay as they were.
    QTest::newRow("speed without an option")
        << oddSpeed << annOdd << QStringList({"wincounter1", "setspeed3", "Amtpayout1", "sounds2"})
        << annLabels << "ANN"
        << "Current Speed =   4";

    QMap<QString, QString> noWager = annRecord;
    noWager["wager"] = "0";
    PlayerRecord annNoWager = ann;
    annNoWager.wager = 0;
    annNoWager.reelspeed = 1; // the percentage cannot be computed: a failed step
    // All labels but two are written as usual: the wagered figure shows 0, and the percentage
    // keeps the text it had.
    Labels noWagerLabels = annLabels;
    noWagerLabels[2] = "Total Wagered           0";
    noWagerLabels[5] = "Returned To Player     "; // kept from the opening
    QTest::newRow("games but no wager")
        << noWager << annNoWager << QStringList({"wincounter1", "setspeed0", "Amtpayout1", "sounds2"})
        << noWagerLabels << "ANN"
        << "Current Speed =   1";

    QMap<QString, QString> unnamed = annRecord;
    unnamed.remove("currentplayer");
    // A missing name is not a failed read, unlike the missing bank above, so the stored speed of 4
    // stays in force.
    PlayerRecord annUnnamed = ann;
    annUnnamed.currentplayer.clear();
    Labels unnamedLabels = annLabels;
    unnamedLabels[0] = "Current Player   ";
    QTest::newRow("record without a name")
        << unnamed << annUnnamed << QStringList({"wincounter1", "setspeed2", "Amtpayout1", "sounds2"})
        << unnamedLabels << "Vacant"
        << "Current Speed =   3";
}

void TestWindows::seatSwitch() {
    // Store is a short name for a map type with a comma in it, which the QFETCH macro would take
    // for the end of its first argument.
    QFETCH(Store, stored);
    QFETCH(PlayerRecord, loaded);
    QFETCH(QStringList, checked);
    QFETCH(Labels, labels);
    QFETCH(QString, seatCaption);
    QFETCH(QString, speedlab);
    GameFixture f;
    storeSeat(f, "3", stored);
    // Seat 1 differs from seat 3's record in sound, speed, counter and payout, so an option left
    // over from it would show.
    Vel& v = f.start({{"soundonoff", "-1"},
                      {"howmanyspins", "4"},
                      {"bank", "900"},
                      {"currentplayer", "Bob"},
                      {"reelspeed", "8"},
                      {"winroll", "0"},
                      {"machinepay", "2"}});
    FrmVelOptions& w = openOptions(v);
    const int writes = int(f.fakes.settings.writes.size());
    const int yields = f.fakes.pacer.yields;
    QTest::mouseClick(w.machine[3], Qt::LeftButton, {}, QPoint(6, w.machine[3]->height() / 2));
    QCOMPARE(v.mod.playernumber, QString("3"));
    QCOMPARE(v.player, loaded);
    // The switch gives way to other events once. seatChosenDuringTheSwitchYield() makes use of
    // that moment.
    QCOMPARE(f.fakes.pacer.yields, yields + 1);
    QCOMPARE(int(f.fakes.settings.writes.size()), writes); // the switch only reads
    QCOMPARE(checkedSettings(w), checked);
    QCOMPARE(labelsOf(w), labels);
    QCOMPARE(w.machine[3]->caption(), seatCaption);
    QCOMPARE(w.machine[1]->caption(), QString("BOB"));
    QCOMPARE(w.speedlab->caption(), speedlab);
    QCOMPARE(v.windowTitle(), "Current Player       " + loaded.currentplayer.toUpper());
    QCOMPARE(v.meters.PANELBANK->caption(), QString::number(loaded.bank));
    // After a switch the keyboard goes to the name box, so a name can be typed without clicking
    // there first.
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.player1));
    w.close();
    // Closing now writes to seat 3. Seat 1 must still hold the 900 that was saved for it.
    QCOMPARE(f.stored("bank", "3"), QString::number(loaded.bank));
    QCOMPARE(f.stored("bank", "1"), QString("900"));
}

void TestWindows::settingDroppedBySeatSwitch() {
    GameFixture f;
    Vel& v = f.start({{"machinepay", "5"}});
    FrmVelOptions& w = openOptions(v);
    // The choice is in force in the game but not yet stored, as that happens when the window
    // closes. A seat switch reads without writing, so coming back to seat 1 brings the stored 5
    // again.
    w.Amtpayout[2]->click();
    QCOMPARE(v.player.machinepay, qint16(2));
    w.machine[2]->click();
    w.machine[1]->click();
    QCOMPARE(v.player.machinepay, qint16(5));
    QVERIFY(w.Amtpayout[0]->isChecked());
    w.close();
    // Closing saves the record now in force, so the dropped choice does not reach the store here
    // either.
    QCOMPARE(f.stored("machinepay"), QString("5"));
}

void TestWindows::seatChosenDuringTheSwitchYield() {
    GameFixture f;
    storeSeat(f, "2", {{"currentplayer", "Two"}, {"bank", "20"}});
    storeSeat(f, "5", {{"currentplayer", "Five"}, {"bank", "50"}});
    Vel& v = f.start();
    FrmVelOptions& w = openOptions(v);
    bool chosen = false;
    // Chooses seat 5 while the switch to seat 2 is waiting in its yield. The flag is needed
    // because the second switch yields too and would otherwise call this again without end.
    f.fakes.pacer.onYield = [&](int) {
        if (!chosen) {
            chosen = true;
            w.machine[5]->click();
        }
    };
    w.machine[2]->click();
    QVERIFY(chosen);
    // The later choice has to win everywhere. When the switch to seat 2 resumes after its yield,
    // it must not put its own number, bank, caption or labels over those of seat 5.
    QCOMPARE(v.mod.playernumber, QString("5"));
    QCOMPARE(v.player.bank, qint32(50));
    QCOMPARE(v.windowTitle(), QString("Current Player       FIVE"));
    QCOMPARE(v.meters.PANELBANK->caption(), QString("50"));
    QVERIFY(w.machine[5]->isChecked());
    QCOMPARE(w.lblcurrentplayer->caption(), QString("Current Player    FIVE"));
}

void TestWindows::statisticsTexts_data() {
    QTest::addColumn<int>("writer");
    QTest::addColumn<PlayerRecord>("record");
    QTest::addColumn<QStringList>("texts"); // "keep" where the label keeps its text
    // In field order: 4 wagered, 3 won, 300 in the bank and 500 invested. That gives 3 * 100 / 4 =
    // 75 per cent and 300 - 500 = -200.
    PlayerRecord r{2, -1, 5, 1, 1, 500, 4, 3, 300, 7, "ann"};
    QTest::newRow("opening, 75 %") << int(StatsWriter::Opening) << r
                                   << QStringList(
                                          {"Current Player    ANN", "Games Played            7",
                                           "Total Wagered           4", "Total Won                   3",
                                           "Winning/Losing           -200", "Returned To Player     % 75",
                                           "Total Invested             500", "Freespins Won            2"});
    // Two edge cases in one record. -1 won on 3 wagered is -33.3 per cent and must round down to
    // -34, where a plain C++ division would give -33. The bank of 2147483647 less an investment of
    // -1 is one too many for 32 bits, so that label keeps its text.
    PlayerRecord lost = r;
    lost.total = -1;
    lost.wager = 3;
    lost.bank = qint32(2147483647);
    lost.amountinvested = -1;
    QTest::newRow("switch, negative rounds down, difference too wide")
        << int(StatsWriter::SeatSwitch) << lost
        << QStringList({"Current Player   ANN", "Games Played            7", "Total Wagered           3",
                        "Total Won                   -1", "keep", "Returned To Player     % -34",
                        "Total Invested             -1", "Freespins Won     2"});
    // Nothing won is a true 0 per cent and is shown as such, unlike the blank after the sign when
    // nothing was wagered.
    PlayerRecord zero = r;
    zero.total = 0;
    QTest::newRow("switch, nothing won")
        << int(StatsWriter::SeatSwitch) << zero
        << QStringList({"Current Player   ANN", "Games Played            7", "Total Wagered           4",
                        "Total Won                   0", "Winning/Losing           -200",
                        "Returned To Player     % 0", "Total Invested             500",
                        "Freespins Won     2"});
    // After a deletion there is no wager to divide by, so the percentage is left blank behind its
    // sign.
    PlayerRecord deleted{0, -1, 5, 1, 8, 0, 0, 0, 0, 0, "ann"};
    QTest::newRow("deletion") << int(StatsWriter::Deletion) << deleted
                              << QStringList({"Current Player   ANN", "Games Played            0",
                                              "Total Wagered           0", "Total Won                   0",
                                              "Winning/Losing           0", "Returned To Player     % ",
                                              "Total Invested             0", "Freespins Won     0"});
}

void TestWindows::statisticsTexts() {
    QFETCH(int, writer);
    QFETCH(PlayerRecord, record);
    QFETCH(QStringList, texts);
    const StatsTexts got = velora::statisticsTexts(StatsWriter(writer), record);
    QStringList shown;
    // A text that is absent means the label is left alone. It is turned into the word "keep" so
    // that the whole row compares as one list.
    for (const auto& t : got)
        shown << t.value_or("keep");
    QCOMPARE(shown, texts);
}

void TestWindows::nameEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box"); // message shown, or empty
    QTest::addColumn<QString>("name");
    QTest::newRow("nothing") << ""
                             << "Nothing Entered"
                             << "Bob";
    // Twelve characters are the limit. This row and the next lie on either side of it.
    QTest::newRow("13 characters") << "abcdefghijklm"
                                   << "Name Too Long"
                                   << "Bob";
    QTest::newRow("12 characters") << "abcdefghijkl"
                                   << ""
                                   << "abcdefghijkl";
    QTest::newRow("kept as typed") << "ann Lee"
                                   << ""
                                   << "ann Lee";
    QTest::newRow("blanks only") << "   "
                                 << ""
                                 << "   ";
    // U+FEFF shows nothing, and the record leaves it out: the name is judged and shown as the record holds
    // it.
    const QString bom(QChar(0xFEFF));
    QTest::newRow("only what the record leaves out") << bom + bom << "Nothing Entered"
                                                     << "Bob";
    QTest::newRow("what the record leaves out, inside") << "An" + bom + "n"
                                                        << ""
                                                        << "Ann";
    QTest::newRow("13 characters, 12 as the record holds them") << "abcdef" + bom + "ghijkl"
                                                                << ""
                                                                << "abcdefghijkl";
}

void TestWindows::nameEntry() {
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, name);
    GameFixture f;
    Vel& v = f.start({{"currentplayer", "Bob"}, {"bank", "150"}});
    FrmVelOptions& w = openOptions(v);
    // The opening has already written the record, so the count starts from here.
    const int writes = recordWrites(f);
    for (const QChar c : typed) // a key each; one outside Latin-1 as the key that types it
        if (c.unicode() < 0x100)
            QTest::keyClick(w.player1, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w.player1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(w.player1->text(), typed); // other keys reach the box and show nothing
    QVERIFY(f.fakes.dialogs.boxes.isEmpty());
    // Blanked so that the 150 found later must have been written by the name entry and cannot be
    // left over from the opening.
    v.meters.PANELBANK->setCaption("");
    QTest::keyClick(w.player1, Qt::Key_Return);

    // The box is cleared after an accepted name and after one that is too long. Only "Nothing
    // Entered" leaves the text where it was.
    QCOMPARE(w.player1->text(), box == "Nothing Entered" ? typed : QString());
    QCOMPARE(v.player.currentplayer, name);
    // This label is written again whether or not the name was accepted, and with two blanks, fewer
    // than at the opening or after a seat switch.
    QCOMPARE(w.lblcurrentplayer->caption(), "Current Player  " + name.toUpper());
    QVERIFY(v.side->frmveloptions); // the window stays open
    if (box.isEmpty()) {
        QVERIFY(f.fakes.dialogs.boxes.isEmpty());
        // An accepted name is stored at once, as one whole record, and does not wait for the
        // window to close.
        QCOMPARE(recordWrites(f), writes + 1);
        QCOMPARE(f.stored("currentplayer"), name);
        QCOMPARE(w.machine[1]->caption(), name.toUpper());
        QCOMPARE(v.windowTitle(), "Current Player       " + name.toUpper());
        QCOMPARE(v.meters.PANELBANK->caption(), QString("150"));
    } else {
        QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
        QCOMPARE(f.fakes.dialogs.boxes[0].kind, QString("information"));
        QCOMPARE(f.fakes.dialogs.boxes[0].title, QString("Velora"));
        QCOMPARE(f.fakes.dialogs.boxes[0].text, box);
        QCOMPARE(recordWrites(f), writes);
        QCOMPARE(w.machine[1]->caption(), QString("BOB"));
        QCOMPARE(v.windowTitle(), QString("Current Player       BOB"));
    }
}

void TestWindows::namesShownAsWritten_data() {
    QTest::addColumn<QString>("name");
    // Each name holds something Qt treats specially in some text: "&" makes a shortcut on a
    // button, "&&" shows as a single "&", tags can turn a label into rich text, and "[*]" in a
    // window title marks unsaved changes.
    QTest::newRow("ampersand") << "AT&T";
    QTest::newRow("doubled") << "R&&D";
    QTest::newRow("at the end") << "Ben&";
    QTest::newRow("markup") << "<b>Al</b>";
    QTest::newRow("title placeholder") << "Jo[*]";
}

// A name is shown as it is written wherever it appears: on its seat (no keyboard shortcut made of an "&"), in
// the current-player label and in the game window's caption; typed in or read back from the store.
void TestWindows::namesShownAsWritten() {
    QFETCH(QString, name);
    const QString shown = name.toUpper();
    GameFixture f;
    Vel& v = f.start({{"currentplayer", "Bob"}});
    // The platform window behind windowHandle() exists once the window has been shown, and its
    // title is read below.
    v.show();
    // Seat 3 takes the name from the store and seat 1 from the keyboard, so both ways in are
    // covered.
    storeSeat(f, "3", {{"currentplayer", name}});
    FrmVelOptions& w = openOptions(v);
    QTest::keyClicks(w.player1, name);
    QTest::keyClick(w.player1, Qt::Key_Return);
    QCOMPARE(v.player.currentplayer, name);

    // Takes the window as an argument so that it can serve for the reopened one too.
    auto check = [&](const FrmVelOptions& win, int seat) {
        SSOption* o = win.machine[seat];
        QCOMPARE(o->caption(), shown);
        QVERIFY2(o->shortcut().isEmpty(), qPrintable(o->shortcut().toString()));
        // What the option shows: its text with the mnemonic marks taken out.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), shown);
    };
    check(w, 1);
    check(w, 3);
    QCOMPARE(w.lblcurrentplayer->text(), "Current Player  " + shown);
    // With plain text fixed, Qt does not guess from the content, so "<b>" is shown instead of
    // making the name bold.
    QCOMPARE(w.lblcurrentplayer->textFormat(), Qt::PlainText);
    // This is the title handed to the system, after Qt has dealt with "[*]". windowTitle() would
    // return the string as it was set and so prove nothing.
    QCOMPARE(v.windowHandle()->title(), "Current Player       " + shown);

    // The next opening reads both names back from the store.
    w.close();
    FrmVelOptions& again = openOptions(v);
    check(again, 1);
    check(again, 3);
    QCOMPARE(v.windowHandle()->title(), "Current Player       " + shown);
}

void TestWindows::deletion_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("closeBoxUnderQuestion");
    QTest::newRow("Yes") << true << false;
    QTest::newRow("No") << false << false;
    // Refused: the answer still decides.
    QTest::newRow("Yes, close box under the question") << true << true;
}

void TestWindows::deletion() {
    QFETCH(bool, yes);
    QFETCH(bool, closeBoxUnderQuestion);
    GameFixture f;
    Vel& v = f.start({{"machinepay", "2"},
                      {"reelspeed", "8"},
                      {"winroll", "1"},
                      {"soundonoff", "0"},
                      {"bank", "700"},
                      {"games", "5"},
                      {"wager", "50"},
                      {"total", "40"},
                      {"amountinvested", "1000"},
                      {"howmanyspins", "2"},
                      {"currentplayer", "Ann"}});
    QPointer<FrmVelOptions> w = &openOptions(v);
    const int writes = recordWrites(f);
    // The answer is queued before the click, because the question is asked and answered inside it.
    f.fakes.dialogs.answers = {yes};
    bool keptUnderQuestion = true;
    if (closeBoxUnderQuestion)
        f.fakes.dialogs.onBox = [&](const RecordingDialogs::Box&) {
            // Tries to close the window while the question is still open. The window must refuse,
            // since the code that asked goes on using it when the answer comes.
            w->close();
            keptUnderQuestion = v.side->frmveloptions == w && w->isVisible();
        };
    w->Btndeletedetails->click();
    QVERIFY(keptUnderQuestion);
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
    QCOMPARE(f.fakes.dialogs.boxes[0].kind, QString("yesno"));
    QCOMPARE(f.fakes.dialogs.boxes[0].title, QString("Velora"));
    QCOMPARE(f.fakes.dialogs.boxes[0].text, deletePrompt);
    QVERIFY(!v.side->frmveloptions); // closed either way
    QVERIFY(v.isWindowEnabled());
    // Closing the window writes the record once. A deletion adds one write of its own before that.
    QCOMPARE(recordWrites(f), writes + (yes ? 2 : 1));
    QCOMPARE(f.stored("reelspeed"), QString("8"));
    QCOMPARE(f.stored("winroll"), QString("1"));
    QCOMPARE(f.stored("soundonoff"), QString("0"));
    // The name and the speed, counter and sound settings outlive a deletion. The figures are set
    // to 0, and the payout goes back to 5.
    QCOMPARE(f.stored("currentplayer"), QString("Ann"));
    if (yes) {
        for (const char* key : {"bank", "games", "wager", "total", "amountinvested", "howmanyspins"})
            QCOMPARE(f.stored(key), QString("0"));
        QCOMPARE(f.stored("machinepay"), QString("5"));
        // The two credit displays are emptied, not set to 0.
        QCOMPARE(v.meters.PANELBANK->caption(), QString());
        QCOMPARE(v.meters.Lblcredit->caption(), QString());
        // The window is closed, but its object must still exist at this point, because the labels
        // that the deletion wrote are read from it.
        QVERIFY(w);
        QCOMPARE(w->lblreturned->caption(), QString("Returned To Player     % "));
        QCOMPARE(w->lblgames->caption(), QString("Games Played            0"));
    } else {
        QCOMPARE(f.stored("bank"), QString("700"));
        QCOMPARE(f.stored("machinepay"), QString("2"));
        QCOMPARE(v.meters.PANELBANK->caption(), QString("700"));
    }
}

void TestWindows::screenSize_data() {
    QTest::addColumn<bool>("large");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QList<QPair<int, int>>>("requests");
    QTest::addColumn<bool>("message");
    using Modes = QList<QPair<int, int>>;
    // Only a screen of exactly 800 x 600 counts as already large. One equal in a single direction,
    // such as 1024 x 600, still gets the request.
    QTest::newRow("large from 1024 x 768") << true << QSize(1024, 768) << Modes{{800, 600}} << false;
    QTest::newRow("large from 1024 x 600") << true << QSize(1024, 600) << Modes{{800, 600}} << false;
    QTest::newRow("large from 800 x 480") << true << QSize(800, 480) << Modes{{800, 600}} << false;
    QTest::newRow("large at 800 x 600") << true << QSize(800, 600) << Modes{} << true;
    // Going back to the original size is asked for as 0 x 0, whatever the screen is.
    QTest::newRow("original") << false << QSize(1024, 768) << Modes{{0, 0}} << false;
}

void TestWindows::screenSize() {
    QFETCH(bool, large);
    QFETCH(QSize, screen);
    using Modes = QList<QPair<int, int>>;
    // The alias is needed here: the comma in the full type would split the macro's arguments.
    QFETCH(Modes, requests);
    QFETCH(bool, message);
    GameFixture f;
    Vel& v = f.start();
    // Moved off the corner, so that a return to 0, 0 can be told from a window that was there all
    // along.
    v.move(40, 30);
    const QPoint before = v.pos();
    FrmVelOptions& w = openOptions(v);
    // Replaces the question about the real screen, so the rows do not depend on the machine
    // running the test.
    w.screenPixels = [screen] { return screen; };
    const int writes = recordWrites(f);
    (large ? w.cmdlargescreen : w.cmdorigonal)->click();
    QCOMPARE(f.fakes.display.modes, requests);
    QCOMPARE(f.fakes.dialogs.boxes.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(f.fakes.dialogs.boxes[0].text, QString("Already 800 X 600 resolution !!\r"));
        QCOMPARE(f.fakes.dialogs.boxes[0].title, QString("Velora"));
        QCOMPARE(v.pos(), before);
    } else {
        // A change of mode moves the game to the top left corner, while the message alone leaves
        // it in place.
        QCOMPARE(v.pos(), QPoint(0, 0));
    }
    // Both buttons close the options window, even when nothing came of it but the message, and the
    // record is saved once on the way.
    QVERIFY(!v.side->frmveloptions);
    QVERIFY(v.isWindowEnabled());
    QCOMPARE(recordWrites(f), writes + 1);
}

void TestWindows::linksOffline() {
    GameFixture f;
    f.fakes.shell.connected = false;
    Vel& v = f.start();
    AboutVel* w = &openAbout(v);
    // Hidden first, so that the check below can tell that a link button shows the game again.
    v.hide();
    auto& boxes = f.fakes.dialogs.boxes;
    w->cmdkorab->click();
    w->cmdkorab->click();
    w->cmdfeedback->click();
    QCOMPARE(boxes.size(), 3);
    // The second click must give the same message as the first.
    for (int i : {0, 1}) {
        QCOMPARE(boxes[i].kind, QString("information"));
        QCOMPARE(boxes[i].title, QString("Velora"));
        QCOMPARE(boxes[i].text, offlineCasino);
    }
    QCOMPARE(boxes[2].title, QString("Velora"));
    QCOMPARE(boxes[2].text, QString("Your computer needs to be connected to the internet for email !!\r"));
    QVERIFY(v.isVisible());        // shown,
    QVERIFY(!v.isWindowEnabled()); // but not given back while the about window is open
    QVERIFY(v.side->aboutvel);

    w->SSCommand1->click();
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(boxes[3].text, offlineCasino);
    // The title is picked up from the box instead of being written out here. What matters is that
    // it differs from the usual one and turns up again on the next message.
    const QString notice = boxes[3].title;
    QVERIFY(!notice.isEmpty() && notice != "Velora");
    // The advertising button's title stays for the rest of the run, over closing and opening again.
    w->close();
    w = &openAbout(v);
    w->cmdkorab->click();
    QCOMPARE(boxes.size(), 5);
    QCOMPARE(boxes[4].title, notice);
    // Without a connection, not one of the five clicks may reach the shell.
    QVERIFY(f.fakes.shell.links.isEmpty());
}

void TestWindows::linksOnline() {
    GameFixture f;
    // The targets come from the store. The club link is left out on purpose, so that its default
    // is tested further down.
    f.fakes.settings.values.insert(MemorySettings::path("velora", "links", "homepage"),
                                   "https://example.org/home");
    f.fakes.settings.values.insert(MemorySettings::path("velora", "links", "feedback"), "post@example.org");
    Vel& v = f.start();
    AboutVel& w = openAbout(v);
    auto& links = f.fakes.shell.links;
    w.cmdkorab->click();
    w.cmdfeedback->click();
    QCOMPARE(links.size(), 2);
    QCOMPARE(links[0], QUrl("https://example.org/home"));
    QCOMPARE(links[1].scheme(), QString("mailto"));
    // The address has to be the path of the mail link and the subject its query. The query is
    // decoded in full so that the blanks can be compared as such.
    QCOMPARE(links[1].path(), QString("post@example.org"));
    QCOMPARE(links[1].query(QUrl::FullyDecoded), QString("subject=Anything you wish"));
    // From here the shell records links but reports failure, until it is set back below.
    f.fakes.shell.openResult = false;
    w.cmdfeedback->click(); // a mail link that fails is not reported
    QVERIFY(f.fakes.dialogs.boxes.isEmpty());
    f.fakes.shell.openResult = true;

    // Starts at -1, a count no list can have, so a notice that was not shown could not pass for
    // one shown at the right time.
    qsizetype linksAtNotice = -1;
    f.fakes.dialogs.onBox = [&](const RecordingDialogs::Box&) { linksAtNotice = links.size(); };
    w.SSCommand1->click();
    QCOMPARE(f.fakes.dialogs.boxes.size(), 1);
    const auto& box = f.fakes.dialogs.boxes[0];
    QCOMPARE(box.kind, QString("information"));
    QVERIFY(box.title != "Velora");
    QCOMPARE(box.text, QString("      Please be Patient as this may take a little time !!\r"
                               "You are being taken via Koraband to a secure web site that encrypts\r"
                               "all transmitted  data according to the secure HTTP protocol.\r"));
    // Three links were recorded before: the home page and two mail links, the failed one included.
    // The fourth must not be there yet while the notice is up.
    QCOMPARE(linksAtNotice, qsizetype(3)); // the link opens only after the notice
    QCOMPARE(links.size(), 4);
    QCOMPARE(links[3], QUrl("https://www.velora.example/club")); // not stored: the default
    QVERIFY(!v.isWindowEnabled());                               // the about window stays open
    QVERIFY(v.side->aboutvel);
}

void TestWindows::linkKindsAndFailures_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("shellOpens");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("https") << "https://example.org/a?b=c" << true << true;
    QTest::newRow("http") << "http://example.org/" << true << true;
    // A link the shell cannot open has still been handed to it. A refused one never gets that far,
    // though the shell would have accepted it.
    QTest::newRow("shell fails") << "https://example.org/" << false << true;
    QTest::newRow("file refused") << "file:///etc/passwd" << true << false;
    QTest::newRow("script refused") << "javascript:alert(1)" << true << false;
    QTest::newRow("program refused") << "/usr/bin/xterm" << true << false;
}

void TestWindows::linkKindsAndFailures() {
    QFETCH(QString, link);
    QFETCH(bool, shellOpens);
    QFETCH(bool, handedOver);
    GameFixture f;
    f.fakes.settings.values.insert(MemorySettings::path("velora", "links", "homepage"), link);
    f.fakes.shell.openResult = shellOpens;
    Vel& v = f.start();
    AboutVel& w = openAbout(v);
    // Some other pointer is in force beforehand, so the last check shows that the link clears even
    // a cursor it did not set.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    w.cmdkorab->click();
    QCOMPARE(f.fakes.shell.links.size(), handedOver ? 1 : 0);
    // A refused link and a failed one look the same to the player: one plain box that names the
    // link.
    const bool error = !handedOver || !shellOpens;
    QCOMPARE(f.fakes.dialogs.boxes.size(), error ? 1 : 0);
    if (error) {
        const auto& box = f.fakes.dialogs.boxes[0];
        QCOMPARE(box.kind, QString("plain"));
        QCOMPARE(box.title, QString("ExecuteLink"));
        // The link is quoted in the message exactly as it was stored, and both kinds of failure
        // end in the same 0.
        QCOMPARE(box.text, "error Opening Link to " + link + "\r\n\r\n0");
    }
    QVERIFY(!QGuiApplication::overrideCursor()); // the default pointer, whatever was in force before
}

VELORA_TEST_MAIN(TestWindows)
#include "test_windows.moc"
