#include "windows/frmveloptions.h"

#include "art/art.h"
#include "game/vel.h"
#include "windows/displaymode.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>

namespace velora {

namespace {

SSFrame* frame(QWidget* parent, int l, int t, int w, int h, const QString& caption) {
    auto* f = new SSFrame(caption, parent);
    placeTwips(f, l, t, w, h);
    return f;
}

// The stored layout leaves the option captions little room beside their indicators.
class OptionStyle : public QProxyStyle {
  public:
    // Narrows the gap between a radio indicator and its text to 3 pixels and leaves all other
    // metrics to the base style. setSeatCaption() measures through the same style, so its idea of
    // the free room includes this gap.
    int pixelMetric(PixelMetric m, const QStyleOption* o = nullptr,
                    const QWidget* w = nullptr) const override {
        return m == PM_RadioButtonLabelSpacing ? 3 : QProxyStyle::pixelMetric(m, o, w);
    }
};

// One style object serves all options, because QWidget::setStyle() does not take ownership. The
// application owns it, and the QPointer turns null when the application deletes it, so a later
// call builds a new one instead of returning a dangling pointer.
QStyle* optionStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new OptionStyle;
        style->setParent(qApp);
    }
    return style;
}

// Options take the window's plain face, not their frame's bold one: the stored boxes leave no room for it.
SSOption* option(QWidget* parent, int l, int t, int w, int h, const QString& caption) {
    auto* o = new SSOption(parent);
    o->setStyle(optionStyle());
    o->setFont(parent->window()->font());
    placeTwips(o, l, t, w, h);
    o->setText(caption);
    o->setFocusPolicy(Qt::TabFocus);
    return o;
}

VLabel* label(QWidget* parent, int l, int t, int w, int h, const QString& caption = {}) {
    auto* lab = new VLabel(parent);
    placeTwips(lab, l, t, w, h);
    lab->setCaption(caption);
    return lab;
}

SSCommand* button(QWidget* parent, int l, int t, int w, int h, const QString& caption, const QFont& font) {
    auto* b = new SSCommand(parent);
    placeTwips(b, l, t, w, h);
    b->setCaption(caption);
    b->setFont(font);
    return b;
}

// A seat's caption in the seats' face, condensed only as far as its box needs: a short name keeps the face's
// full width, and twelve of the widest letters still fit beside the indicator.
void setSeatCaption(SSOption* seat, const QString& caption) {
    seat->setCaption(caption);
    QStyleOptionButton opt;
    opt.initFrom(seat);
    opt.text = seat->text();
    // The room runs from the left edge of the text area, just past the indicator, to the right
    // edge of the widget.
    const int room =
        seat->width() - seat->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, seat).left();
    // The seat's font may still be condensed from an earlier, longer name. Measuring starts from
    // the unstretched face, so stretches don't build up from one caption to the next.
    QFont face = seat->font();
    face.setStretch(QFont::Unstretched);
    const int width = QFontMetrics(face).horizontalAdvance(caption);
    if (width > room) {
        // Rounded glyph advances make the width only roughly proportional to the stretch: start from the
        // proportion, then settle on the widest stretch that fits.
        auto widthAt = [&](int stretch) {
            QFont f = face;
            f.setStretch(stretch);
            return QFontMetrics(f).horizontalAdvance(caption);
        };
        // With a room of 80 pixels and a full width of 120, the start is 80 * 100 / 120 = 66. The
        // first loop then widens while the next step still fits, and the second narrows if the
        // start was already too wide. The bounds keep the result from 1 to 99, below full width.
        int stretch = std::clamp(room * 100 / width, 1, 99);
        while (stretch < 99 && widthAt(stretch + 1) <= room)
            ++stretch;
        while (stretch > 1 && widthAt(stretch) > room)
            --stretch;
        face.setStretch(stretch);
    }
    seat->setFont(face);
}

// Position is the option's index and the entry is what the record stores: the third speed option,
// index 2, stores 4. The click handlers read these tables forwards and selectSettings() searches
// them backwards, so reordering one means reordering its options too.
constexpr qint16 speedValues[5] = {1, 2, 4, 8, 10};
constexpr qint16 payoutValues[3] = {5, 3, 2};

} // namespace

FrmVelOptions::FrmVelOptions(Vel& v, SideWindows& o) : SideForm(v, o) {
    // Without a primary screen this gives an invalid size of -1 x -1, which never equals 800 x
    // 600, so cmdlargescreen_Click() then requests the mode switch.
    screenPixels = [] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize();
    };
    buildLayout();
    connectHandlers();
}

// Creation order matters, since later siblings lie over earlier ones. The handlers are connected
// only after this has returned, so nothing done here can change the player's record.
void FrmVelOptions::buildLayout() {
    setWindowTitle("VEL Options");
    setWindowIcon(art::windowIcon());
    setFixedSize(px(8580), px(4890));
    setFont(art::font("MS Sans Serif", 8.25, false));
    const QFont bold = art::font("MS Sans Serif", 8.25, true);

    Framemain = frame(this, 0, 120, 8595, 4815, "VEL Options");
    Framemain->setFont(bold);
    QWidget* m = Framemain;

    // Labels first: the text box and the options lie over them.
    lblplayername =
        label(m, 240, 360, 4200, 255, "Input Player Name                                  Then Enter");
    lblcurrentplayer = label(m, 100, 720, 3375, 300);
    lblgames = label(m, 2000, 1200, 2505, 300);
    lblwager = label(m, 2000, 1560, 2500, 300);
    lbltotalwon = label(m, 2000, 1920, 2500, 300);
    lblwinlose = label(m, 2000, 2280, 2500, 300);
    lblreturned = label(m, 2000, 2640, 2500, 300);
    lblinvested = label(m, 2000, 3000, 2500, 300);
    lblfreespins = label(m, 2010, 3360, 2500, 300);
    // The statistics carry a ten-digit figure with its sign after their runs of blanks, and the current
    // player's label a name of twelve wide letters: a condensed face of the same family fits them at the
    // design's size.
    QFont figures = bold;
    figures.setStretch(80);
    lblplayername->setFont(bold);
    for (VLabel* l : {lblcurrentplayer, lblgames, lblwager, lbltotalwon, lblwinlose, lblreturned, lblinvested,
                      lblfreespins})
        l->setFont(figures);

    player1 = new QLineEdit(m);
    placeTwips(player1, 1750, 240, 1455, 375);
    player1->setFont(bold);

    // Seats count from 1, as in the stored sections, and entry 0 of the array stays null. Rows are
    // 360 twips apart: seat 3 starts at 1200 + 360 * 2 = 1920.
    for (int k = 1; k <= 6; ++k) {
        machine[k] = option(m, 100, 1200 + 360 * (k - 1), 1500, 300, " ");
        machine[k]->setFont(bold);
    }

    Framecounter = frame(m, 4710, 330, 1600, 930, "Win Counter");
    wincounter[1] = option(Framecounter, 105, 285, 1200, 250, "");
    wincounter[2] = option(Framecounter, 105, 600, 1200, 250, "");

    soundonof = frame(m, 4710, 1380, 1600, 1020, "toggle sound");
    sounds[1] = option(soundonof, 105, 375, 1200, 300, " ON");
    sounds[2] = option(soundonof, 120, 630, 1300, 300, " OFF");
    // A starting mark only; selectSettings() moves it when the record says the sound is off.
    sounds[1]->setChecked(true);

    Framespeed = frame(m, 4710, 2350, 3690, 1335, "Reel Speed");
    for (int k = 0; k <= 4; ++k)
        setspeed[k] = option(Framespeed, 120 + 600 * k, 360, 375, 300, QString::number(k + 1));
    fastslow = label(Framespeed, 120, 720, 2895, 255, "<<<Faster                       Slower>>>");
    speedlab = label(Framespeed, 135, 960, 2535, 270);

    payout[1] = frame(m, 4740, 3700, 3660, 735, "Payout %");
    Amtpayout[0] = option(payout[1], 120, 360, 1000, 300, "Realistic");
    Amtpayout[1] = option(payout[1], 1200, 360, 735, 300, "Loose");
    Amtpayout[2] = option(payout[1], 1920, 360, 1635, 300, "Dream Machine !!");

    Btndeletedetails = button(m, 195, 3750, 4335, 430, "Delete Current Player", bold);
    btnokplayer = button(m, 180, 4280, 4335, 430, "O.K. Close and save changes", bold);

    // The screen-size frame stands on the window itself, over the main frame.
    Frame1 = frame(this, 6400, 455, 1980, 2070, "Screen Size");
    Frame1->setFont(bold);
    cmdorigonal = button(Frame1, 50, 300, 1900, 300, "Origonal Screen Size", font());
    cmdlargescreen = button(Frame1, 50, 800, 1900, 300, "Large Size 800X600", font());
    Text1 = new QPlainTextEdit(Frame1);
    placeTwips(Text1, 100, 1200, 1750, 705);
    Text1->setFont(art::font("MS Sans Serif", 7.5, false));
    Text1->document()->setDocumentMargin(2);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setPlainText("Note :- Some machines \nmay not support this \noption.\n");
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFocusPolicy(Qt::NoFocus);
    Frame1->raise();
}

// Lambdas capture the index by value, so one method serves a whole group of options. The loops
// follow the array ranges: machine, wincounter and sounds start at 1 because their entry 0 is
// null.
void FrmVelOptions::connectHandlers() {
    for (int k = 1; k <= 6; ++k)
        connect(machine[k], &SSOption::Click, this, [this, k] { machine_Click(k); });
    for (int k = 1; k <= 2; ++k) {
        connect(wincounter[k], &SSOption::Click, this, [this, k] { wincounter_Click(k); });
        connect(sounds[k], &SSOption::Click, this, [this, k] { sounds_Click(k); });
    }
    for (int k = 0; k <= 4; ++k)
        connect(setspeed[k], &SSOption::Click, this, [this, k] { setspeed_Click(k); });
    for (int k = 0; k <= 2; ++k)
        connect(Amtpayout[k], &SSOption::Click, this, [this, k] { Amtpayout_Click(k); });
    connect(btnokplayer, &SSCommand::Click, this, &FrmVelOptions::btnokplayer_Click);
    connect(Btndeletedetails, &SSCommand::Click, this, &FrmVelOptions::Btndeletedetails_Click);
    connect(cmdlargescreen, &SSCommand::Click, this, &FrmVelOptions::cmdlargescreen_Click);
    connect(cmdorigonal, &SSCommand::Click, this, &FrmVelOptions::cmdorigonal_Click);
    player1->installEventFilter(this);
}

void FrmVelOptions::savePlayerRecord() {
    vel.saveSeatRecord();
}

void FrmVelOptions::hideHighlightCells() {
    for (int i = 1; i <= 15; ++i)
        vel.reels.flasher[i]->hide();
}

bool FrmVelOptions::writeStatistics(StatsWriter writer) {
    const StatsTexts t = statisticsTexts(writer, vel.player);
    // The order of the labels must match the order of the texts from statisticsTexts(), as the two
    // are paired by position alone.
    VLabel* labels[8] = {lblcurrentplayer, lblgames,    lblwager,    lbltotalwon,
                         lblwinlose,       lblreturned, lblinvested, lblfreespins};
    bool all = true;
    for (int i = 0; i < 8; ++i) {
        if (t[i])
            labels[i]->setCaption(*t[i]);
        else
            all = false;
    }
    return all;
}

void FrmVelOptions::showCurrentPlayerLabel() {
    lblcurrentplayer->setCaption("Current Player  " + shownName(vel.player.currentplayer));
}

// The options of the four settings, brought into line with the values in force. A value that no option stands
// for selects nothing and is kept.
void FrmVelOptions::selectSettings() {
    const PlayerRecord& p = vel.player;
    // The win counter has no unmatched case: any value other than 1 shows as OFF.
    if (p.winroll == 1) {
        wincounter[1]->setText(" ON ");
        wincounter[1]->setValue(true);
    } else {
        wincounter[2]->setText(" OFF");
        wincounter[2]->setValue(true);
    }
    // A stored speed of 8 is found at position 3 and selects the option labelled 4. A speed of 0
    // or below matches no entry and leaves the options alone.
    for (int k = 0; k <= 4; ++k)
        if (p.reelspeed == speedValues[k]) {
            setspeed[k]->setValue(true);
            break;
        }
    for (int k = 0; k <= 2; ++k)
        if (p.machinepay == payoutValues[k]) {
            Amtpayout[k]->setValue(true);
            break;
        }
    if (p.soundonoff == -1)
        sounds[1]->setValue(true);
    else if (p.soundonoff == 0)
        sounds[2]->setValue(true);
}

void FrmVelOptions::Form_Load() {
    show();
    vel.playSound(124);
    // What the game changed since the record was last written must be in the store before the seat switch
    // below reads it back.
    savePlayerRecord();
    for (int k = 1; k <= 6; ++k)
        setSeatCaption(machine[k], seatCaption(vel.svc.settings.read(
                                       playerApp, seatSection(QString::number(k)), "currentplayer")));
    // An empty or non-numeric player number converts to 0, which falls outside 1 to 6 and selects
    // no seat.
    const int seat = vel.mod.playernumber.toInt();
    // Selecting the seat runs machine_Click(), which yields to the event loop. The window can be
    // destroyed in that time, so no member may be touched afterwards until self has been checked.
    const QPointer<FrmVelOptions> self(this);
    if (seat >= 1 && seat <= 6) machine[seat]->setValue(true);
    if (!self) return;
    // Repeats what a seat switch has already done, but also fills the window when no seat was in
    // range.
    selectSettings();
    writeStatistics(StatsWriter::Opening);
}

// Switches the game to another seat: reset the record, load the stored fields over it, rebase the
// ledger, yield once, then refresh the game window and this one. The previous player's figures are
// not saved here; the handlers and Form_Load() must have written them if they are to last.
void FrmVelOptions::machine_Click(int Index) {
    if (!takesInput()) return;
    PlayerRecord& p = vel.player;
    vel.mod.playernumber = QString::number(Index);
    // The reset comes before loading so that a missing field doesn't inherit the previous player's
    // figure. The sound setting is not reset, so an unreadable one keeps the value in force.
    p.machinepay = 5;
    p.winroll = 0;
    p.reelspeed = 0;
    p.amountinvested = p.wager = p.total = p.bank = p.games = 0;
    p.howmanyspins = 0;
    p.currentplayer.clear();

    // Every key that cannot be read leaves its value as reset, and sets the reel speed to the fastest.
    const QString section = seatSection(vel.mod.playernumber);
    auto get = [&](const char* key) {
        return vel.svc.settings.read(playerApp, section, QString::fromLatin1(key));
    };
    auto load = [&](const char* key, auto& target) {
        if (!parseStored(get(key), target)) p.reelspeed = 1;
    };
    // The order of these calls counts, because a failed key writes 1 into the reel speed. If
    // winroll fails and reelspeed then reads 8, the speed ends as 8; if games fails after that, it
    // ends as 1.
    load("howmanyspins", p.howmanyspins);
    load("soundonoff", p.soundonoff);
    load("machinepay", p.machinepay);
    load("winroll", p.winroll);
    load("reelspeed", p.reelspeed);
    load("amountinvested", p.amountinvested);
    load("wager", p.wager);
    load("total", p.total);
    load("bank", p.bank);
    load("games", p.games);
    p.currentplayer = get("currentplayer");
    // The books start again from the seat just loaded.
    vel.ledger.rebase();

    player1->setFocus();
    // A seat chosen during this yield runs its whole switch here; what follows then shows that seat.
    Vel& game = vel;
    // This window may be gone after the yield, so the statements up to the check of self use only
    // game and p. Both refer to the game window's data, not to members of this object.
    const QPointer<FrmVelOptions> self(this);
    // Only the outermost switch clears the flag. If seat 5 is chosen while seat 2 is yielding, the
    // inner call finds the flag set and leaves it, and the call for seat 2 clears it once both
    // have loaded.
    const bool outer = !game.seatSwitching;
    game.seatSwitching = true;
    game.svc.pacer.yield();
    if (outer) game.seatSwitching = false;

    game.refreshCreditMeters();
    game.setWindowTitle(literalWindowTitle("Current Player       " + shownName(p.currentplayer)));
    if (!self) return;
    // Read again instead of using Index, which is out of date when a nested switch has chosen
    // another seat during the yield.
    const int seat = vel.mod.playernumber.toInt();
    if (seat >= 1 && seat <= 6) setSeatCaption(machine[seat], seatCaption(p.currentplayer));
    // Must come before selectSettings(), so that a speed forced to 1 by a figure that could not be
    // computed is also the one marked in the options.
    if (!writeStatistics(StatsWriter::SeatSwitch)) p.reelspeed = 1;
    selectSettings();
}

void FrmVelOptions::Amtpayout_Click(int Index) {
    if (!takesInput()) return;
    if (Index >= 0 && Index <= 2) vel.player.machinepay = payoutValues[Index];
}

void FrmVelOptions::setspeed_Click(int Index) {
    if (!takesInput() || Index < 0 || Index > 4) return;
    // The record gets the table value while the label shows the option's number: index 3 stores 8
    // and displays 4.
    vel.player.reelspeed = speedValues[Index];
    speedlab->setCaption("Current Speed =   " + QString::number(Index + 1));
}

void FrmVelOptions::wincounter_Click(int Index) {
    if (!takesInput()) return;
    // The chosen option alone carries a caption; the other is blanked, so the pair reads as one
    // switch.
    if (Index == 1) {
        vel.player.winroll = 1;
        wincounter[1]->setText(" ON");
        wincounter[2]->setText("");
    } else if (Index == 2) {
        vel.player.winroll = 0;
        wincounter[2]->setText(" OFF");
        wincounter[1]->setText("");
    }
}

void FrmVelOptions::sounds_Click(int Index) {
    if (!takesInput()) return;
    // On is stored as -1 and off as 0, the same two values selectSettings() looks for.
    if (Index == 1)
        vel.player.soundonoff = -1;
    else if (Index == 2) {
        vel.player.soundonoff = 0;
        // Silence at once, and the sound output can let its stream go instead of waiting out its hold.
        vel.svc.sound.stop();
    }
}

void FrmVelOptions::player1_KeyPress(qint16& KeyAscii) {
    if (KeyAscii != 13 || !takesInput()) return;
    KeyAscii = 0;
    // Judged and shown as the record will hold it.
    const QString typed = vel.svc.settings.kept(player1->text());
    if (typed.size() < 1) {
        vel.svc.dialogs.information(this, appTitle, "Nothing Entered");
        showCurrentPlayerLabel();
        return;
    }
    if (typed.size() > 12) {
        vel.svc.dialogs.information(this, appTitle, "Name Too Long");
        player1->clear();
        showCurrentPlayerLabel();
        return;
    }
    vel.player.currentplayer = typed;
    player1->clear();
    showCurrentPlayerLabel();
    vel.refreshCreditMeters();
    vel.setWindowTitle(literalWindowTitle("Current Player       " + shownName(vel.player.currentplayer)));
    const int seat = vel.mod.playernumber.toInt();
    if (seat >= 1 && seat <= 6) setSeatCaption(machine[seat], shownName(vel.player.currentplayer));
    savePlayerRecord();
}

void FrmVelOptions::Btndeletedetails_Click() {
    if (!takesInput()) return;
    const bool yes = vel.svc.dialogs.askYesNo(this, appTitle,
                                              "Are you sure you want to Delete Current Player's Details ?");
    // The game may have closed while the question was open: its record is saved as it was.
    if (!takesInput()) return;
    // Answering no also closes the window, and that close saves the record unchanged.
    if (!yes) {
        close();
        return;
    }
    PlayerRecord& p = vel.player;
    // Clears the figures and puts the payout back to 5. The name, reel speed, win counter and
    // sound setting stay, so the seat remains in use under the same player.
    p.machinepay = 5;
    p.amountinvested = p.wager = p.total = p.bank = p.games = 0;
    p.howmanyspins = 0;
    // Rebasing follows the zeroing, so the ledger starts from the cleared figures and not from the
    // deleted ones.
    vel.ledger.rebase();
    savePlayerRecord();
    writeStatistics(StatsWriter::Deletion);
    // Left empty until something writes the credit again.
    vel.meters.Lblcredit->setCaption("");
    vel.meters.PANELBANK->setCaption("");
    close();
}

void FrmVelOptions::cmdlargescreen_Click() {
    if (!takesInput()) return;
    // At exactly 800 x 600 the player is only told so. Otherwise the mode is requested and the
    // game window moves to the top left corner. Both paths close this window.
    const QSize screen = screenPixels();
    if (screen.width() == 800 && screen.height() == 600) {
        vel.svc.dialogs.information(this, appTitle,
                                    QStringLiteral("Already 800 X 600 resolution !!") + QChar(13));
    } else {
        setresolution(vel.svc.display, 800, 600);
        vel.move(0, 0);
    }
    close();
}

void FrmVelOptions::cmdorigonal_Click() {
    if (!takesInput()) return;
    restoreresolution(vel.svc.display);
    vel.move(0, vel.y());
    vel.move(vel.x(), 0);
    close();
}

// Does most of the closing work itself before close() leads into Form_QueryUnload(), which does it
// again. The first save happens before a zero speed is raised to 1, so it is the second save that
// stores the raised value.
void FrmVelOptions::btnokplayer_Click() {
    if (!takesInput()) return;
    vel.playSound(124);
    savePlayerRecord();
    player1->clear();
    vel.setWindowEnabled(true);
    vel.show();
    hideHighlightCells();
    if (vel.player.reelspeed == 0) vel.player.reelspeed = 1;
    close();
}

// Runs once for an accepted close, however it was started. Changes are therefore saved even
// without the O.K. button, and there is no way to discard them by closing the window.
void FrmVelOptions::Form_QueryUnload() {
    vel.playSound(124);
    vel.setWindowEnabled(true);
    hideHighlightCells();
    vel.buttons.doublebutton->setEnabled(false);
    // Zero would stop the reels from turning; a negative speed is kept as it is.
    if (vel.player.reelspeed == 0) vel.player.reelspeed = 1;
    savePlayerRecord();
    player1->clear();
    vel.show();
    hide();
}

// Turns key presses in the name box into character codes for player1_KeyPress(). Return and the
// keypad's Enter both become 13; keys without text, such as the arrows, go straight to the box.
// Characters from 0x8000 up would not fit a positive qint16, so they bypass the handler as well
// and are still typed normally.
bool FrmVelOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == player1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        qint16 KeyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            KeyAscii = 13;
        else if (!key->text().isEmpty() && key->text().at(0).unicode() < 0x8000)
            KeyAscii = qint16(key->text().at(0).unicode());
        else
            return false;
        player1_KeyPress(KeyAscii);
        // Returning true stops the event here, so the text box never sees an Enter that the
        // handler has taken.
        return KeyAscii == 0;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velora
