// The game window's controls as they stand when the window loads, before start-up changes anything.
#include "art/art.h"
#include "game/surface.h"
#include "game/vel.h"
#include "spin/reeldata.h"

#include <QAction>
#include <QMenuBar>

namespace velora {

namespace {

const QColor yellow(255, 255, 0);
const QColor white(255, 255, 255);
const QColor red(255, 0, 0);

// The coordinates are twips within the parent, so a label of the gamble panel is placed from that
// panel's corner, not the window's.
VLabel* label(QWidget* parent, int l, int t, int w, int h, const QColor& color, const QFont& font,
              bool autoSize, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    auto* lab = new VLabel(parent);
    placeTwips(lab, l, t, w, h);
    lab->setForeColor(color);
    lab->setFont(font);
    lab->setAlignment(align);
    lab->setAutoSize(autoSize);
    return lab;
}

// A null picture leaves the button blank for now: the suit and history buttons get theirs from the
// gamble's handlers, and the viewer's return bar carries a caption instead.
SSCommand* button(QWidget* parent, int l, int t, int w, int h, const char* picture) {
    auto* b = new SSCommand(parent);
    placeTwips(b, l, t, w, h);
    if (picture) b->setPicture(art::picture(QString::fromLatin1(picture)));
    b->setCaption(" ");
    return b;
}

// The lists are first needed by a spin, so their pictures are fetched then rather than at start-up.
ImageList listOf(const QString& prefix, int count, QSize size, QColor mask) {
    // The prefix is captured by value because the list calls this function after listOf has
    // returned, when the reference parameter is no longer valid.
    return ImageList(size, mask, count,
                     [prefix](int i) { return art::picture(prefix + QString::number(i)); });
}

} // namespace

// Creates the controls the handlers reach through the meters, markers, reels, buttons and gamble
// members, so it must run before any of them. Among children of one parent, Qt stacks a later one
// above an earlier one, so the order of creation here also decides what covers what.
void Vel::buildLayout() {
    setWindowTitle("Velora");
    setWindowIcon(art::windowIcon());

    surface = new Surface(this, markers.Lineflash);
    surface->setFixedSize(px(12165), px(9030));
    setCentralWidget(surface);

    // Windowless elements first: they lie beneath every control that is a window of its own.
    const QFont comic14 = art::font("Comic Sans MS", 14.25, true);
    const QFont sans9 = art::font("MS Sans Serif", 9.75, true);
    const QFont sans13 = art::font("MS Sans Serif", 13.5, true);
    meters.PANELBANK = label(surface, 1600, 450, 120, 405, yellow, comic14, true);
    meters.Lblcredit = label(surface, 3400, 150, 1095, 240, white, sans9, false);
    meters.LABWIN =
        label(surface, 4900, 420, 120, 300, yellow, comic14, true, Qt::AlignHCenter | Qt::AlignTop);
    meters.LABWIN->setCaption(" ");
    meters.lblwin = label(surface, 5800, 150, 855, 255, white, sans9, false);
    meters.lbllast = label(surface, 7380, 500, 105, 240, yellow, sans13, true);
    meters.Lblcurrentwin =
        label(surface, 7395, 480, 135, 300, yellow, sans13, true, Qt::AlignHCenter | Qt::AlignTop);
    meters.Lblcurrentwin->setCaption(" ");
    meters.spinsleft =
        label(surface, 1995, 7050, 135, 630, red, art::font("Times New Roman", 27.75, true), true);

    static constexpr int markerTops[13] = {720,  1200, 1680, 2160, 2640, 3120, 3600,
                                           4080, 4560, 5040, 5520, 6000, 6480};
    // Each column lists marker indices from top to bottom. Together they hold 1 to 26 once each,
    // which fills every one of those slots of markers.lin; a repeated number would leave another
    // slot unset. With i = 0, marker 4 goes to the left edge and marker 25 to the right, both at
    // 720.
    static constexpr int leftColumn[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    static constexpr int rightColumn[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    for (int i = 0; i < 13; ++i) {
        for (auto [index, left] : {std::pair{leftColumn[i], 130}, std::pair{rightColumn[i], 11150}}) {
            auto* m = new VImage(surface);
            placeTwips(m, left, markerTops[i], 780, 405);
            // Without tracking, Qt reports mouse moves only while a button is held down, and the
            // markers respond to mere hovering.
            m->setMouseTracking(true);
            markers.lin[index] = m;
        }
    }

    // The reel windows with their strips and highlight boxes.
    static constexpr int reelLefts[6] = {0, 1010, 3040, 5080, 7120, 9150};
    // Slot 0 is padding for the reels' numbering from 1, so reelCount must not exceed 5 unless
    // this table grows.
    for (int r = 1; r <= reelCount; ++r) {
        auto* win = new PictureBox(surface);
        // The height is three cells of 1875 twips, one for each visible row.
        placeTwips(win, reelLefts[r], 1025, 1875, 5625);
        win->setBackColor(Qt::black);
        reels.Picture[r] = win;
        // As a child of the reel window the strip is clipped to it: of its 54375 twips, 29 cells
        // of 1875, only three cells can show at once.
        auto* strip = new VImage(win);
        placeTwips(strip, 0, r == 2 ? -60 : 0, 1875, 54375);
        strip->setPicture(art::picture(QString("reel%1").arg(r)));
        // The strip picture covers its whole box, so nothing beneath it needs painting when it moves.
        strip->setAttribute(Qt::WA_OpaquePaintEvent);
        reels.reel[r] = strip;
        for (Row row : {Row::Top, Row::Middle, Row::Bottom}) {
            // The boxes are children of the window, not of the strip, so they stay on their rows
            // while the strip moves, and being created after it they lie above it.
            auto* box = new PictureBox(win);
            // The row's enum value serves as its offset in cells, so reordering Row would move the
            // boxes.
            placeTwips(box, 0, 1875 * int(row), 1875, 1875);
            box->hide();
            reels.flasher[highlightCell(r, row)] = box;
        }
    }

    meters.LABLASTBET = new PictureBox(surface);
    placeTwips(meters.LABLASTBET, 7110, 160, 1815, 345);
    meters.LABLASTBET->setPicture(art::picture("head.lastbet"));
    // Shares its place with the last-bet heading and would cover it, so it starts hidden.
    meters.LABTHISWIN = new PictureBox(surface);
    placeTwips(meters.LABTHISWIN, 7110, 160, 1875, 345);
    meters.LABTHISWIN->setPicture(art::picture("head.thiswin"));
    meters.LABTHISWIN->hide();

    // Buttons of the game.
    static constexpr struct {
        // Entry 0 of the table is padding, so that entry i belongs to payline[i].
        int left;
        const char* pic;
    } lineButtons[6] = {{0, nullptr},         {585, "btn.line1"},   {1935, "btn.line5"},
                        {3285, "btn.line10"}, {4635, "btn.line15"}, {5985, "btn.line25"}};
    for (int i = 1; i <= 5; ++i)
        buttons.payline[i] = button(surface, lineButtons[i].left, 6990, 1335, 600, lineButtons[i].pic);
    buttons.autoplayon = button(surface, 7335, 6990, 1335, 600, "btn.autoon");
    // Auto Off sits exactly on Auto On, so just one of the two should be visible at a time.
    buttons.autoplayoff = button(surface, 7335, 6990, 1335, 600, "btn.autooff");
    buttons.autoplayoff->hide();
    buttons.COINSIN = button(surface, 8685, 6990, 1335, 600, "btn.coins");
    buttons.doublebutton = button(surface, 10035, 6990, 1395, 1200, "btn.double");
    // Double Up needs a win to put at risk, and there is none yet.
    buttons.doublebutton->setEnabled(false);
    // Stands outside the table below because its size, 1320 by 615, differs from the other bet
    // buttons.
    buttons.play[1] = button(surface, 600, 7590, 1320, 615, "btn.bet1");
    static constexpr struct {
        int left;
        const char* pic;
    } betButtons[5] = {
        {1935, "btn.bet2"}, {3285, "btn.bet3"}, {4635, "btn.bet5"}, {5985, "btn.bet10"}, {7335, "btn.bet20"}};
    // The table starts with the second button, hence i - 2: play[2] reads entry 0 and play[6]
    // entry 4.
    for (int i = 2; i <= 6; ++i)
        buttons.play[i] = button(surface, betButtons[i - 2].left, 7590, 1335, 600, betButtons[i - 2].pic);
    buttons.notes = button(surface, 8685, 7590, 1335, 600, "btn.notes");
    // Spans 7455 to 9595, over parts of both the autoplay and the coin buttons, so it must stay
    // hidden until a series total waits to be taken.
    buttons.takewin = button(surface, 7455, 7050, 2140, 600, "btn.takewin");
    buttons.takewin->hide();
    // Lies across both rows of buttons, from 7410 to 7815, so it is kept hidden outside the
    // payline viewer.
    buttons.Btnreturn2game = button(surface, 495, 7410, 10995, 405, nullptr);
    buttons.Btnreturn2game->setCaption(
        "Move Mouse Curser Over Line Markers To View PayLines ( CLICK TO RETURN TO GAME )");
    buttons.Btnreturn2game->setFont(art::font("Times New Roman", 12, true));
    buttons.Btnreturn2game->setCaptionColor(QColor(0, 0, 128));
    buttons.Btnreturn2game->hide();

    // Must come before the raise() calls below, which use the panel it creates.
    buildGamblePanel(surface);

    meters.pannomoney = new SSPanel(surface);
    placeTwips(meters.pannomoney, 1905, 3390, 7110, 615);
    meters.pannomoney->setColors(white, red);
    meters.pannomoney->setFont(art::font("Comic Sans MS", 20.25, true));
    meters.pannomoney->setCaption("Not enough credit !");
    meters.pannomoney->hide();

    // Both panels lie above the reel windows they overlap.
    gamble.pandouble->raise();
    // Raised last, so the credit message also lies above the gamble panel where the two overlap.
    meters.pannomoney->raise();

    // The first pair is spelled out to fix the list's element type; the bare braces after it
    // convert to that type. Only the intervals are set here, and no timer is started.
    for (auto [timer, ms] : {std::pair{&timers.tmrlineflash, 150},
                             {&timers.Timerscatters, 100},
                             {&timers.Timer4, 100},
                             {&timers.timerwild, 100},
                             {&timers.Timerwincounter, 50},
                             {&timers.Timerrespin, 200},
                             {&timers.tmrautospin, 400}})
        timer->setInterval(ms);

    lists.linepics = listOf("line.", 50, QSize(45, 25), QColor(192, 192, 192));
    lists.ImageList1 = listOf("il1.", 12, QSize(125, 125), Qt::black);
    lists.ImageList2 = listOf("il2.", 24, QSize(125, 125), Qt::white);
    // Nine pictures cover what the gamble asks for: faces 1 to 4, the joker 5, and icons at card +
    // 5, so spades uses 4 and 9.
    lists.imagelistcards = listOf("card.", 9, QSize(100, 153), QColor(192, 192, 192));

    QMenuBar* bar = menuBar();
    menus.mnuabout = bar->addAction("&about");
    menus.mnuptble = bar->addAction("&Paytable");
    menus.Mnupaylines = bar->addAction("PayLines");
    menus.mnuplayer = bar->addAction("Options");
    menus.mnuexit = bar->addAction("&exit");

    // The menu bar takes its height out of the window, so it is added to the surface's; otherwise
    // the bottom of the surface would be cut off.
    setFixedSize(surface->width(), surface->height() + bar->sizeHint().height());
}

// The controls are children of pandouble, so showing or hiding that one box does the same for the
// whole panel, apart from children hidden on their own. Opening a gamble resets the joker, the
// suit icons, the amounts and the banners, so what is set here is only the starting state.
void Vel::buildGamblePanel(QWidget* parent) {
    GamblePanel& g = gamble;
    g.pandouble = new PictureBox(parent);
    placeTwips(g.pandouble, 3780, 1000, 3840, 5280);
    g.pandouble->setBorder(true);
    g.pandouble->setBackColor(Qt::black);
    g.pandouble->setPicture(art::picture("gamble.panel"));
    g.pandouble->hide();
    QWidget* p = g.pandouble;

    const QFont times12 = art::font("Times New Roman", 12, true);
    g.risklab = label(p, 480, 45, 2895, 540, QColor(192, 192, 0), art::font("Comic Sans MS", 18, true), false,
                      Qt::AlignHCenter | Qt::AlignTop);
    g.lblsuit = label(p, 240, 525, 2610, 405, yellow, times12, false);
    // The colour label needs no such call, as the panel itself is hidden; doublebutton_Click shows
    // both labels and a lost bet hides both.
    g.lblsuit->hide();
    // Wider than the stored 2055 twips, which cuts the larger colour wins short in our fonts.
    g.lblblackred = label(p, 240, 750, 2610, 255, yellow, times12, false);
    g.Lblpasthistory = label(p, 600, 4440, 2535, 300, yellow, art::font("Comic Sans MS", 12, true), false,
                             Qt::AlignHCenter | Qt::AlignTop);
    g.Lblpasthistory->setCaption("past history");

    g.piccardholder = new VImage(p);
    placeTwips(g.piccardholder, 1080, 1080, 1560, 2355);
    g.piccardholder->setStretch(true);
    // The same picture as JokerPicture, which doublebutton_Click puts back each time the panel
    // opens.
    g.piccardholder->setPicture(art::picture("card.5"));
    g.gamblewin = new VImage(p);
    // This place holds only until the first result: slideBanner then leaves the banner at its own
    // final position.
    placeTwips(g.gamblewin, 705, 5000, 2250, 450);
    // Passing a function leaves the moment of fetching to the VImage, unlike the card holder
    // above, whose picture is fetched right here.
    g.gamblewin->setPicture([] { return art::picture("gamble.win"); });
    g.gamblewin->hide();
    g.gamblelose = new VImage(p);
    placeTwips(g.gamblelose, 720, 5000, 2250, 450);
    g.gamblelose->setPicture([] { return art::picture("gamble.lose"); });
    g.gamblelose->hide();

    // Indexed by suit, with entry 0 as padding. The card holder spans 1080 to 2640, so the left
    // column, ending at 1050, and the right one, starting at 2680, both stay clear of it.
    static constexpr int suitPlaces[5][2] = {{0, 0}, {240, 1080}, {2680, 1080}, {240, 2640}, {2680, 2640}};
    for (int i = 1; i <= 4; ++i)
        g.suitbet[i] = button(p, suitPlaces[i][0], suitPlaces[i][1], 810, 810, nullptr);
    g.betred = button(p, 60, 3480, 1020, 450, "gamble.red");
    g.cancelbet = button(p, 1100, 3480, 1560, 450, "gamble.take");
    g.betblack = button(p, 2680, 3480, 1020, 450, "gamble.black");
    // Slots 1 to 5 repeat placeLefts in gamble/cards.cpp, and the top of 3960 below equals
    // HistoryTop. Change them together, or the boxes will jump when the sixth card first
    // rearranges them.
    static constexpr int historyLefts[6] = {0, 360, 960, 1560, 2160, 2760};
    for (int i = 1; i <= 5; ++i) {
        g.historypic[i] = button(p, historyLefts[i], 3960, 495, 495, nullptr);
        // Each box stays hidden until enterInHistory gives it a card.
        g.historypic[i]->hide();
        // The history boxes are buttons used only to show icons: disabled, they take no clicks,
        // and with dimming off the icons keep their full colours.
        g.historypic[i]->setEnabled(false);
        g.historypic[i]->setDimWhenDisabled(false);
        g.historypic[i]->setFitPicture(true);
    }
}

} // namespace velora
