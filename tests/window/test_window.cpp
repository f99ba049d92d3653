// The game window as it loads, the drawing order of its layers, and the controls it is built from.
#include "gamefixture.h"
#include "platform/inisettings.h"
#include "watchdog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Checks three kinds of thing: the game window as GameFixture::build() leaves it, the button and
// image list by themselves, and IniSettings against real files in a temporary folder. Each window
// test builds its own fixture, so no state passes from one to the next. A slot whose name ends in
// _data fills the table for the slot of the same name, which Qt Test then runs once per row.
class TestWindow : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this once, before the first test, so the art is loaded before any window is
    // built.
    void initTestCase() { art::load(); }
    void statesAtLoad_data();
    void statesAtLoad();
    void windowAndMenus();
    void reelWindowsShowTopCellsAndHiddenBoxes();
    void segmentsLieBeneathReelWindows();
    void highlightBoxCoversStrip();
    void panelsLieAboveReels();
    void pressRunsHandlerEvenWhenHiddenOrDisabled();
    void buttonsIgnoreSpaceAndEnter();
    void imageListOverlayHonoursMask();
    void iniSettingsRoundTrip_data();
    void iniSettingsRoundTrip();
    void iniSettingsMissingKeyIsEmpty();
    void iniSettingsSurvivesAFileThatIsNotIni();
    void iniSettingsReportsAnUnwritableFolder();
};

namespace {
// Turns the name in a data row into the control of the given window. The map is rebuilt on each
// call because its pointers belong to that one window. A name it does not hold gives a null
// pointer, which statesAtLoad() turns into a failure, so a new row there needs an entry here as
// well.
QWidget* control(Vel& v, const QString& name) {
    const QMap<QString, QWidget*> m = {
        {"PANELBANK", v.meters.PANELBANK},
        {"Lblcredit", v.meters.Lblcredit},
        {"LABWIN", v.meters.LABWIN},
        {"lblwin", v.meters.lblwin},
        {"LABLASTBET", v.meters.LABLASTBET},
        {"lbllast", v.meters.lbllast},
        {"LABTHISWIN", v.meters.LABTHISWIN},
        {"Lblcurrentwin", v.meters.Lblcurrentwin},
        {"spinsleft", v.meters.spinsleft},
        {"pannomoney", v.meters.pannomoney},
        {"payline(1)", v.buttons.payline[1]},
        {"payline(5)", v.buttons.payline[5]},
        {"autoplayon", v.buttons.autoplayon},
        {"autoplayoff", v.buttons.autoplayoff},
        {"COINSIN", v.buttons.COINSIN},
        {"doublebutton", v.buttons.doublebutton},
        {"play(1)", v.buttons.play[1]},
        {"play(6)", v.buttons.play[6]},
        {"notes", v.buttons.notes},
        {"takewin", v.buttons.takewin},
        {"Btnreturn2game", v.buttons.Btnreturn2game},
        {"Picture2", v.reels.Picture[2]},
        {"reel2", v.reels.reel[2]},
        {"flasher(4)", v.reels.flasher[4]},
        {"lin(4)", v.markers.lin[4]},
        {"lin(26)", v.markers.lin[26]},
        {"pandouble", v.gamble.pandouble},
        {"risklab", v.gamble.risklab},
        {"lblsuit", v.gamble.lblsuit},
        {"suitbet(4)", v.gamble.suitbet[4]},
        {"piccardholder", v.gamble.piccardholder},
        {"cancelbet", v.gamble.cancelbet},
        {"historypic(3)", v.gamble.historypic[3]},
        {"gamblewin", v.gamble.gamblewin},
        {"gamblelose", v.gamble.gamblelose},
        {"Lblpasthistory", v.gamble.Lblpasthistory},
    };
    return m.value(name);
}
} // namespace

void TestWindow::statesAtLoad_data() {
    QTest::addColumn<QString>("name");
    // Positions are relative to the control's own parent, as QWidget::x() and y() report them. So
    // flasher(4) at 0, 250 is measured inside reel window 2, and risklab inside the gamble panel.
    QTest::addColumn<QRect>("geometry"); // pixels; width -1 where the control sizes itself
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    // The name does double duty: it labels the row in the test output and is the key control()
    // looks up.
    auto row = [](const char* n, int l, int t, int w, int h, bool vis, bool en) {
        QTest::newRow(n) << QString(n) << QRect(l, t, w, h) << vis << en;
    };
    // A width of -1 switches off the height check as well, so the 27 here is not compared.
    row("PANELBANK", 107, 30, -1, 27, true, true);
    row("Lblcredit", 227, 10, 73, 16, true, true);
    row("lblwin", 387, 10, 57, 17, true, true);
    row("LABLASTBET", 474, 11, 121, 23, true, true);
    row("LABTHISWIN", 474, 11, 125, 23, false, true);
    row("spinsleft", 133, 470, -1, 42, true, true);
    row("pannomoney", 127, 226, 474, 41, false, true);
    row("payline(1)", 39, 466, 89, 40, true, true);
    row("payline(5)", 399, 466, 89, 40, true, true);
    row("autoplayon", 489, 466, 89, 40, true, true);
    row("autoplayoff", 489, 466, 89, 40, false, true);
    row("COINSIN", 579, 466, 89, 40, true, true);
    row("doublebutton", 669, 466, 93, 80, true, false);
    row("play(1)", 40, 506, 88, 41, true, true);
    row("play(6)", 489, 506, 89, 40, true, true);
    row("notes", 579, 506, 89, 40, true, true);
    row("takewin", 497, 470, 143, 40, false, true);
    row("Btnreturn2game", 33, 494, 733, 27, false, true);
    row("Picture2", 203, 68, 125, 375, true, true);
    // The strip is 3625 pixels high, 29 times 125, while its window Picture2 shows 375 of them,
    // three times 125. It starts 4 pixels above the window's top edge.
    row("reel2", 0, -4, 125, 3625, true, true);
    row("flasher(4)", 0, 250, 125, 125, false, true);
    row("lin(4)", 9, 48, 52, 27, true, true);
    row("lin(26)", 743, 240, 52, 27, true, true);
    row("pandouble", 252, 67, 256, 352, false, true);
    row("risklab", 32, 3, 193, 36, true, true);
    row("lblsuit", 16, 35, 174, 27, false, true);
    row("suitbet(4)", 179, 176, 54, 54, true, true);
    row("piccardholder", 72, 72, 104, 157, true, true);
    row("cancelbet", 73, 232, 104, 30, true, true);
    row("historypic(3)", 104, 264, 33, 33, false, false);
    row("gamblewin", 47, 333, 150, 30, false, true);
    row("gamblelose", 48, 333, 150, 30, false, true);
    row("Lblpasthistory", 40, 296, 169, 20, true, true);
}

void TestWindow::statesAtLoad() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    GameFixture f;
    Vel& v = f.build();
    QWidget* w = control(v, name);
    QVERIFY(w);
    QCOMPARE(w->x(), geometry.x());
    QCOMPARE(w->y(), geometry.y());
    // Both sizes are skipped together for a control that sizes itself to its text, since its width
    // then depends on the font.
    if (geometry.width() >= 0) {
        QCOMPARE(w->width(), geometry.width());
        QCOMPARE(w->height(), geometry.height());
    }
    // isHidden() looks at the control's own flag, not at whether it can be seen. That is why
    // risklab counts as visible although its panel pandouble is hidden.
    QCOMPARE(!w->isHidden(), visible);
    // isEnabled() is false for a child of a disabled parent too, so the enabled rows inside
    // pandouble also show that the panel itself is enabled.
    QCOMPARE(w->isEnabled(), enabled);
}

void TestWindow::windowAndMenus() {
    GameFixture f;
    Vel& v = f.build();
    QCOMPARE(v.windowTitle(), QString("Velora"));
    QCOMPARE(v.centralWidget()->size(), QSize(811, 602));
    QStringList captions;
    // The actions come in the order of the menu bar, and their texts keep the "&" that marks the
    // shortcut letter, so both order and shortcuts are checked.
    for (QAction* a : v.menuBar()->actions())
        captions << a->text();
    QCOMPARE(captions, (QStringList{"&about", "&Paytable", "PayLines", "Options", "&exit"}));
    for (QTimer* t : {&v.timers.tmrlineflash, &v.timers.Timerscatters, &v.timers.Timer4, &v.timers.timerwild,
                      &v.timers.Timerwincounter, &v.timers.Timerrespin, &v.timers.tmrautospin})
        QVERIFY(!t->isActive());
    QCOMPARE(v.timers.Timerwincounter.interval(), 50);
    QCOMPARE(v.timers.tmrautospin.interval(), 400);
    QCOMPARE(v.meters.pannomoney->caption(), QString("Not enough credit !"));
    // A single blank, not an empty caption.
    QCOMPARE(v.meters.LABWIN->caption(), QString(" "));
    QCOMPARE(v.gamble.Lblpasthistory->caption(), QString("past history"));
    QCOMPARE(v.lists.linepics.count(), 50);
    QCOMPARE(v.lists.ImageList1.count(), 12);
    QCOMPARE(v.lists.ImageList2.count(), 24);
    QCOMPARE(v.lists.imagelistcards.count(), 9);
}

void TestWindow::reelWindowsShowTopCellsAndHiddenBoxes() {
    GameFixture f;
    Vel& v = f.build();
    for (int r = 1; r <= 5; ++r) {
        // The strip must be a child of its reel window: Qt clips a child to its parent, and that
        // is what limits a 3625-pixel strip to the part in view. Reel 2 alone sits 4 pixels
        // higher.
        QCOMPARE(v.reels.reel[r]->y(), r == 2 ? -4 : 0);
        QCOMPARE(v.reels.reel[r]->parentWidget(), v.reels.Picture[r]);
    }
    // Serpentine numbering: reel 2 holds boxes 6, 5, 4 from the top.
    QCOMPARE(v.reels.flasher[6]->parentWidget(), v.reels.Picture[2]);
    QCOMPARE(v.reels.flasher[6]->y(), 0);
    QCOMPARE(v.reels.flasher[4]->y(), 250);
    // With three boxes to a reel, 13 is the lowest number on the fifth.
    QCOMPARE(v.reels.flasher[13]->parentWidget(), v.reels.Picture[5]);
    for (int i = 1; i <= 15; ++i)
        QVERIFY(v.reels.flasher[i]->isHidden());
}

void TestWindow::segmentsLieBeneathReelWindows() {
    GameFixture f;
    Vel& v = f.build();
    // A horizontal line across all five reels, in pure magenta.
    LineShape& s = v.markers.Lineflash[1];
    // Line coordinates count fifteen units to a pixel, so 250 * 15 = 3750 is drawn at pixel row
    // 250, where the colours are read below.
    s.X1 = 60 * 15;
    s.X2 = 760 * 15;
    s.Y1 = s.Y2 = 250 * 15;
    s.BorderColor = QColor(255, 0, 255);
    s.Visible = true;
    v.refreshLines();
    // grab() draws the widget and its children into an image without the window being on screen.
    const QImage img = v.centralWidget()->grab().toImage();
    // Reel window 2 starts at x = 203, so x = 195 is still in the gap before it. The line runs
    // from x = 60 to x = 760 and so passes under the two other points as well, where the reel
    // windows must hide it.
    QCOMPARE(img.pixelColor(195, 250), QColor(255, 0, 255));  // gap between reels 1 and 2
    QVERIFY(img.pixelColor(130, 250) != QColor(255, 0, 255)); // inside reel window 1
    QVERIFY(img.pixelColor(540, 250) != QColor(255, 0, 255)); // inside reel window 4
}

void TestWindow::highlightBoxCoversStrip() {
    GameFixture f;
    Vel& v = f.build();
    QPixmap red(125, 125);
    red.fill(QColor(255, 0, 0));
    v.reels.flasher[8]->setPicture(red);
    v.reels.flasher[8]->show();
    const QImage img = v.centralWidget()->grab().toImage();
    // Box 8 is the middle one of reel 3. The point is the window's corner (339, 68), plus one box
    // height of 125, plus 60 each way to land well inside the red.
    QCOMPARE(img.pixelColor(339 + 60, 68 + 125 + 60), QColor(255, 0, 0));
}

void TestWindow::panelsLieAboveReels() {
    GameFixture f;
    Vel& v = f.build();
    // childAt() passes over hidden children, so both panels must be shown before the points are
    // looked up.
    v.gamble.pandouble->show();
    v.meters.pannomoney->show();
    QWidget* surface = v.centralWidget();
    // The point lies over reel window 2 as well as the gamble panel, so a panel beneath the reels
    // would give a reel control here. The panel has children of its own, so the expected answer is
    // whichever of them is at that spot, or the panel itself where there is none.
    QCOMPARE(surface->childAt(300, 150), v.gamble.pandouble->childAt(300 - 252, 150 - 67)
                                             ? v.gamble.pandouble->childAt(300 - 252, 150 - 67)
                                             : static_cast<QWidget*>(v.gamble.pandouble));
    // x = 200 is left of the gamble panel, which begins at 252, so the two panels do not compete
    // for this point.
    QWidget* atPanel = surface->childAt(200, 240);
    QVERIFY(atPanel == v.meters.pannomoney);
}

void TestWindow::pressRunsHandlerEvenWhenHiddenOrDisabled() {
    QWidget parent;
    SSCommand b(&parent);
    int runs = 0;
    // QAbstractButton::click() does nothing on a disabled button. press() has to run the handler
    // in any state, and the count must already have risen when it returns.
    QObject::connect(&b, &SSCommand::Click, [&] { ++runs; });
    b.hide();
    b.press();
    QCOMPARE(runs, 1);
    b.show();
    b.setEnabled(false);
    b.press();
    QCOMPARE(runs, 2); // ran to its end before press() returned
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(runs, 2); // a disabled button ignores the player
}

void TestWindow::buttonsIgnoreSpaceAndEnter() {
    QWidget parent;
    SSCommand b(&parent);
    parent.show();
    b.setFocus();
    int runs = 0;
    QObject::connect(&b, &SSCommand::Click, [&] { ++runs; });
    // A Qt button normally takes Space as a click. The keys are sent straight to the button, so a
    // count of 0 means that it ignored them, not that they went elsewhere.
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(&b, Qt::Key(key));
    QCOMPARE(runs, 0);
    // Shows that the button and the connection do work, without which the zero above would prove
    // nothing.
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(runs, 1);
}

void TestWindow::imageListOverlayHonoursMask() {
    // White is the mask colour: white pixels of the upper picture let the lower one through.
    ImageList list(QSize(4, 4), Qt::white);
    QPixmap under(4, 4), over(4, 4);
    under.fill(Qt::blue);
    QImage o(4, 4, QImage::Format_RGB32);
    o.fill(Qt::white);
    o.setPixelColor(1, 1, Qt::red);
    over = QPixmap::fromImage(o);
    list.add(under);
    list.add(over);
    // Pictures are numbered from 1. Number 2 is laid over number 1, and of its sixteen pixels only
    // the red one at 1, 1 is not white, so the rest stays blue.
    const QImage result = list.overlay(1, 2).toImage();
    QCOMPARE(result.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(result.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(result.pixelColor(3, 3), QColor(Qt::blue));
    // With two pictures in the list, 0 and 3 lie just outside the valid numbers and must give a
    // null pixmap instead of failing.
    QVERIFY(list.picture(0).isNull());
    QVERIFY(list.picture(3).isNull());
    QCOMPARE(list.picture(1).toImage().pixelColor(0, 0), QColor(Qt::blue)); // the list itself is unchanged
}

void TestWindow::iniSettingsRoundTrip_data() {
    // Each value holds something that a text format with sections, keys and comments could trim,
    // split or misread.
    QTest::addColumn<QString>("value");
    QTest::newRow("blanks") << "  Anna Maria  ";
    QTest::newRow("comma") << "Smith, John";
    QTest::newRow("equals and semicolon") << "a=b; c";
    QTest::newRow("quotes") << "\"Ace\" 'High'";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Zoë Łukasz 日本");
    QTest::newRow("line break") << "two\nlines";
    QTest::newRow("brackets and at") << "@[player2]";
    QTest::newRow("empty") << "";
}

void TestWindow::iniSettingsRoundTrip() {
    QFETCH(QString, value);
    QTemporaryDir dir;
    {
        // The inner block ends the first object's life after its flush, so the second object has
        // to get the values from the file rather than from the first one's memory.
        IniSettings s("VeloraTest", dir.path());
        QVERIFY(s.write("velplay", "player1", "currentplayer", value));
        // A second key in the same section shows that an awkward value does not spill over into
        // its neighbour.
        QVERIFY(s.write("velplay", "player1", "bank", "5000"));
        QVERIFY(s.flush("velplay"));
    }
    IniSettings again("VeloraTest", dir.path());
    QCOMPARE(again.read("velplay", "player1", "currentplayer"), value);
    QCOMPARE(again.read("velplay", "player1", "bank"), QString("5000"));
}

void TestWindow::iniSettingsMissingKeyIsEmpty() {
    QTemporaryDir dir;
    IniSettings s("VeloraTest", dir.path());
    // The folder is empty, so this covers a missing file as well as a missing key. Qt compares a
    // null and an empty string as equal, so either answer passes.
    QCOMPARE(s.read("velplay", "player3", "bank"), QString());
    QCOMPARE(s.read("velnote", "notice", "autoplay"), QString());
}

void TestWindow::iniSettingsSurvivesAFileThatIsNotIni() {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/VeloraTest");
    QFile f(dir.path() + "/VeloraTest/velplay.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray junk("\x00\xff\xfe<html>=;;[[[\n\x01\x02");
    // 37 is odd, so i * 37 runs through all 256 byte values before it repeats. 300 steps therefore
    // put each byte in the file at least once, zero bytes and line ends among them.
    for (int i = 0; i < 300; ++i)
        junk.append(char(i * 37));
    f.write(junk + "\n[player1]\nbank=77\n");
    f.close();
    IniSettings s("VeloraTest", dir.path());
    QCOMPARE(s.read("velplay", "player1", "games"), QString()); // missing keys still read empty
    const QString bank = s.read("velplay", "player1", "bank");
    // The section after the junk may be found or lost, and both are accepted. What must not come
    // back is some other value.
    QVERIFY2(bank == "77" || bank.isEmpty(), qPrintable(bank));
}

void TestWindow::iniSettingsReportsAnUnwritableFolder() {
    // The configuration folder's place is taken by a plain file, so nothing can be created beneath it.
    QTemporaryDir dir;
    // A plain file in the way stops even a user whom folder permissions do not bind, so the test
    // gives the same result whoever runs it.
    QFile blocker(dir.path() + "/config");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniSettings s("VeloraTest", blocker.fileName());
    const bool written = s.write("velplay", "player1", "bank", "5");
    const bool flushed = s.flush("velplay");
    // Either call may be the one that reports the failure. The two together must not claim
    // success.
    QVERIFY(!(written && flushed));
}

// The program also exits with 1 when the watchdog had to close a box, even if all the tests
// passed.
VELORA_TEST_MAIN(TestWindow)
#include "test_window.moc"
