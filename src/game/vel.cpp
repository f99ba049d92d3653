/*
 * Wires up the game window and decides which input reaches it. Clicks and timer ticks go straight
 * to the window's handlers, while an application-wide event filter drops input for a disabled
 * window and shows typed characters to the key handler before the focused control gets them. The
 * flags of spin, gamble, viewer and shut-down are gathered into one state set, from which the gate
 * judges whether an input may act. Message boxes pass through a counting wrapper, so an open box
 * is part of that state too.
 */
#include "game/vel.h"

#include "game/surface.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

namespace velora {

namespace {
Services withDialogs(const Services& s, Dialogs& dialogs) {
    return Services{s.pacer, s.random, s.sound, s.settings, dialogs, s.display, s.shell};
}

// Counts a box as open for as long as it is.
class BoxOpen {
  public:
    // A count, not a flag, so that boxes can nest: with two open it is 2, and closing one leaves
    // 1, which still reads as open.
    explicit BoxOpen(int& open) : open(open) { ++open; }
    ~BoxOpen() { --open; }
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;

  private:
    int& open;
};
// What the player does with the mouse, the keyboard, a pen or a finger. Leaving a widget is not among them:
// it only undoes a hover.
bool isInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
} // namespace

void GatedDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    BoxOpen counted(open);
    inner.information(parent, title, text);
}

void GatedDialogs::plain(QWidget* parent, const QString& title, const QString& text) {
    BoxOpen counted(open);
    inner.plain(parent, title, text);
}

bool GatedDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    BoxOpen counted(open);
    return inner.askYesNo(parent, title, text);
}

bool GatedDialogs::askRetry(QWidget* parent, const QString& title, const QString& text,
                            const QString& otherChoice) {
    BoxOpen counted(open);
    return inner.askRetry(parent, title, text, otherChoice);
}

// `boxes` is declared before `svc` in the class, so it is already built when `svc` takes it in;
// swapping those declarations would break this.
Vel::Vel(const Services& services, QWidget* parent)
    : QMainWindow(parent), sounds(services.sound), boxes(services.dialogs),
      svc(withDialogs(services, boxes)) {
    buildLayout();
    connectHandlers();
    // Until start-up sets recoveryOn, writeRecovery returns at once, so a movement settled before
    // the record is loaded leaves an existing recovery copy alone.
    ledger.onSettled = [this] { writeRecovery(); };
    // Installed on the application, the filter sees events for the native window and the controls
    // ahead of their targets.
    qApp->installEventFilter(this);
}

Vel::~Vel() {
    qApp->removeEventFilter(this);
}

void Vel::connectHandlers() {
    for (int i = 1; i <= 6; ++i)
        connect(buttons.play[i], &SSCommand::Click, this, [this, i] { play_Click(i); });
    for (int i = 1; i <= 5; ++i)
        connect(buttons.payline[i], &SSCommand::Click, this, [this, i] { payline_Click(i); });
    connect(buttons.autoplayon, &SSCommand::Click, this, &Vel::autoplayon_Click);
    connect(buttons.autoplayoff, &SSCommand::Click, this, &Vel::autoplayoff_Click);
    connect(buttons.COINSIN, &SSCommand::Click, this, &Vel::COINSIN_Click);
    connect(buttons.notes, &SSCommand::Click, this, &Vel::notes_Click);
    connect(buttons.doublebutton, &SSCommand::Click, this, &Vel::doublebutton_Click);
    connect(buttons.takewin, &SSCommand::Click, this, &Vel::takewin_Click);
    connect(buttons.Btnreturn2game, &SSCommand::Click, this, &Vel::Btnreturn2game_Click);
    connect(gamble.betred, &SSCommand::Click, this, &Vel::betred_Click);
    connect(gamble.betblack, &SSCommand::Click, this, &Vel::betblack_Click);
    connect(gamble.cancelbet, &SSCommand::Click, this, &Vel::cancelbet_Click);
    for (int i = 1; i <= 4; ++i)
        connect(gamble.suitbet[i], &SSCommand::Click, this, [this, i] { suitbet_Click(i); });
    for (int i = 1; i <= 26; ++i)
        connect(markers.lin[i], &VImage::MouseMove, this, [this, i] { lin_MouseMove(i); });

    connect(&timers.tmrlineflash, &QTimer::timeout, this, &Vel::tmrlineflash_Timer);
    connect(&timers.Timerscatters, &QTimer::timeout, this, &Vel::Timerscatters_Timer);
    connect(&timers.Timer4, &QTimer::timeout, this, &Vel::Timer4_Timer);
    connect(&timers.timerwild, &QTimer::timeout, this, &Vel::timerwild_Timer);
    connect(&timers.Timerwincounter, &QTimer::timeout, this, &Vel::Timerwincounter_Timer);
    connect(&timers.Timerrespin, &QTimer::timeout, this, &Vel::Timerrespin_Timer);
    connect(&timers.tmrautospin, &QTimer::timeout, this, &Vel::tmrautospin_Timer);

    connect(menus.mnuabout, &QAction::triggered, this, &Vel::mnuabout_Click);
    connect(menus.mnuptble, &QAction::triggered, this, &Vel::mnuptble_Click);
    connect(menus.Mnupaylines, &QAction::triggered, this, &Vel::Mnupaylines_Click);
    connect(menus.mnuplayer, &QAction::triggered, this, &Vel::mnuplayer_Click);
    connect(menus.mnuexit, &QAction::triggered, this, &Vel::mnuexit_Click);
}

void Vel::refreshLines() {
    surface->update();
}

// The yield may run handlers that stop or restart `t`. Comparing run numbers catches both: a stop
// and a start take run 5 to 7, though the timer is active again as before.
bool Vel::tickGoesOnAfterYield(const GameTimer& t, Input input) {
    const quint32 run = t.run();
    svc.pacer.yield();
    return t.run() == run && may(input);
}

void Vel::playSound(int id) {
    sounds.play(id, player.soundonoff);
}

// The bet is not the button's index: a line bet of 10 belongs to button 5. An amount without a
// button gives null, which callers have to expect.
SSCommand* Vel::currentBetButton() const {
    switch (linebet) {
    case 1:
        return buttons.play[1];
    case 2:
        return buttons.play[2];
    case 3:
        return buttons.play[3];
    case 5:
        return buttons.play[4];
    case 10:
        return buttons.play[5];
    case 20:
        return buttons.play[6];
    default:
        return nullptr;
    }
}

StateSet Vel::machineState() const {
    using S = MachineState;
    StateSet s;
    s.set(S::SpinRunning, spinRunning);
    s.set(S::AwardPause, awardPause);
    s.set(S::FreeSpins, series.freespinmode != 0);
    s.set(S::Autoplay, autoplaymode != 0);
    // isHidden tells whether the panel itself was hidden, so an open panel still counts while the
    // whole window is not shown.
    s.set(S::GambleOpen, ledger.riskOpen() || !gamble.pandouble->isHidden());
    s.set(S::CardBet, cardBetRunning);
    s.set(S::ViewerEntering, viewerEntering);
    s.set(S::ViewerOpen, viewerOpen);
    s.set(S::SideWindow, sideWindowOpen());
    s.set(S::MessageBox, boxes.open > 0);
    s.set(S::SeatSwitch, seatSwitching);
    // A series that is over but still has a total remains a state of its own until that total is
    // cleared.
    s.set(S::SeriesUnpaid, series.freespinmode == 0 && series.freespinstotal > 0);
    s.set(S::ShuttingDown, closing || unloaded);
    return s;
}

bool Vel::eventFilter(QObject* watched, QEvent* event) {
    // A disabled game window takes no input at all, while a side window is open. The close box is no input
    // here: it reaches the window as a close.
    if (!windowEnabled && isInput(event->type())) {
        // The native window receives an event before Qt hands it to a widget, so both are checked;
        // the window() test leaves other top-level windows usable.
        auto* w = qobject_cast<QWidget*>(watched);
        if (watched == windowHandle() || (w && w->window() == this)) {
            // An accepted override keeps a key from being taken as a shortcut (the menus' Alt keys).
            if (event->type() == QEvent::ShortcutOverride) event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress || !KeyPreview || unloaded || !windowEnabled)
        return QMainWindow::eventFilter(watched, event);
    // Each key is seen once, before any control: where the window system delivers it (the window), or for a
    // key sent straight to a control, at the control with the focus. Keys propagating to parents are not
    // seen again.
    bool first = watched == windowHandle();
    // A spontaneous key has already been seen at the native window; only one sent by the program
    // is looked for at a control.
    if (!first && !event->spontaneous()) {
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        first = w && w->window() == this && (w == focus || (!focus && w == this));
    }
    if (first && isActiveWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // The limit keeps the code positive in a qint16: 0x7FFF fits, 0x8000 would turn negative.
        // Only the first UTF-16 unit of the text is used.
        if (!text.isEmpty() && text.at(0).unicode() < 0x8000) {
            qint16 KeyAscii = qint16(text.at(0).unicode());
            // Passed by reference: a handler that sets it to 0 swallows the key, since the filter
            // then returns true.
            Form_KeyPress(KeyAscii);
            // The key goes on to the focused control; the game's buttons ignore the space themselves.
            return KeyAscii == 0;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Refused until the window is unloaded, because a running spin or card bet must first book its
// result; requestClose decides when.
void Vel::closeEvent(QCloseEvent* e) {
    if (unloaded) {
        e->accept();
        return;
    }
    e->ignore();
    requestClose();
}

} // namespace velora
