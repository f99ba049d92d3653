#pragma once
// The game window: it owns every control, timer and per-game state of the machine. Its handlers live in the
// folder of the subsystem they belong to (game/, spin/, presentation/, gamble/, viewer/, windows/).

#include "game/inputgate.h"
#include "game/ledger.h"
#include "game/playerrecord.h"
#include "game/soundbank.h"
#include "platform/controls.h"
#include "platform/services.h"
#include "spin/freespins.h"
#include "spin/spinresult.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>

class QAction;

namespace velora {

class Surface;
class SideWindows;

// One straight line segment drawn on the window's surface, beneath every control that is a window of its own.
class LineShape {
  public:
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // twips
    QColor BorderColor = Qt::black;
    bool Visible = false;
    int BorderWidth = 10; // pixels
};

// The module-wide state shared by the game window and the options window.
struct ModVEL {
    QString playernumber;
    PlayerRecord player;
    qint16 blinkphase = 0;
    qint32 screendpi = 0;
};

struct ReelArea {
    std::array<PictureBox*, 6> Picture{};  // reel windows 1..5
    std::array<VImage*, 6> reel{};         // strips 1..5
    std::array<PictureBox*, 16> flasher{}; // highlight boxes 1..15
};

struct Meters {
    VLabel* PANELBANK = nullptr;
    VLabel* Lblcredit = nullptr;
    VLabel* LABWIN = nullptr;
    VLabel* lblwin = nullptr;
    PictureBox* LABLASTBET = nullptr;
    VLabel* lbllast = nullptr;
    PictureBox* LABTHISWIN = nullptr;
    VLabel* Lblcurrentwin = nullptr;
    VLabel* spinsleft = nullptr;
    SSPanel* pannomoney = nullptr;
};

struct GameButtons {
    std::array<SSCommand*, 6> payline{}; // 1..5
    SSCommand* autoplayon = nullptr;
    SSCommand* autoplayoff = nullptr;
    SSCommand* COINSIN = nullptr;
    SSCommand* doublebutton = nullptr;
    std::array<SSCommand*, 7> play{}; // 1..6
    SSCommand* notes = nullptr;
    SSCommand* takewin = nullptr;
    SSCommand* Btnreturn2game = nullptr;
};

struct Markers {
    std::array<VImage*, 27> lin{};        // 1..26
    std::array<LineShape, 7> Lineflash{}; // 1..6
};

struct GamblePanel {
    PictureBox* pandouble = nullptr;
    VLabel* risklab = nullptr;
    VLabel* lblsuit = nullptr;
    VLabel* lblblackred = nullptr;
    std::array<SSCommand*, 5> suitbet{}; // 1..4
    VImage* piccardholder = nullptr;
    SSCommand* betred = nullptr;
    SSCommand* cancelbet = nullptr;
    SSCommand* betblack = nullptr;
    std::array<SSCommand*, 6> historypic{}; // 1..5
    VLabel* Lblpasthistory = nullptr;
    VImage* gamblewin = nullptr;
    VImage* gamblelose = nullptr;
};

// A timer of the game window. Its run changes at every start and stop, so a tick that yields can tell
// afterwards whether its timer was stopped meanwhile (also when it was started again since), and end there.
class GameTimer : public QTimer {
  public:
    void start() {
        ++runs;
        QTimer::start();
    }
    void stop() {
        ++runs;
        QTimer::stop();
    }
    quint32 run() const { return runs; }

  private:
    quint32 runs = 0;
};

struct Timers {
    GameTimer tmrlineflash, Timerscatters, Timer4, timerwild, Timerwincounter, Timerrespin, tmrautospin;
};

struct ImageLists {
    ImageList linepics, ImageList1, ImageList2, imagelistcards;
};

struct Menus {
    QAction* mnuabout = nullptr;
    QAction* mnuptble = nullptr;
    QAction* Mnupaylines = nullptr;
    QAction* mnuplayer = nullptr;
    QAction* mnuexit = nullptr;
};

enum class SideWindow { About, Paytable, Options };

// Message boxes of the game and its side windows, counted while they are open: the input gate holds every
// input of the game off meanwhile.
class GatedDialogs : public Dialogs {
  public:
    explicit GatedDialogs(Dialogs& inner) : inner(inner) {}
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void plain(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    bool askRetry(QWidget* parent, const QString& title, const QString& text,
                  const QString& otherChoice) override;
    void dismiss() override { inner.dismiss(); }
    int open = 0;

  private:
    Dialogs& inner;
};

class Vel : public QMainWindow {
    Q_OBJECT
  public:
    explicit Vel(const Services& services, QWidget* parent = nullptr);
    ~Vel() override;

    // Start-up. Returns false when the program must end at once (the screen density is refused).
    bool Form_Load();
    bool IsScreenFontSmall();

    // The input gate: the machine's present state, and whether an input may act in it.
    StateSet machineState() const;
    Verdict gate(Input input) const { return decide(input, machineState()); }
    bool may(Input input) const { return gate(input) == Verdict::Act; }

    // Shut-down
    void Form_QueryUnload();
    void mnuexit_Click();
    bool shutDownStarted() const { return closing; }
    bool isUnloaded() const { return unloaded; }
    // Who asked for a close: the player (the close box), or an end nobody can answer a box at (a signal, the
    // end of the desktop session).
    enum class CloseCause { Player, Unattended };
    // A close request: closes now, or once the running spin or card bet has booked its result. Before
    // start-up has got past its checks, it ends the program without any closing step.
    void requestClose(CloseCause cause = CloseCause::Player);
    // The program's exit status: not 0 when the record could not be saved at the end, or this copy was
    // refused.
    int exitStatus() const { return endStatus; }

    // Credit
    void COINSIN_Click();
    void notes_Click();
    void refreshCreditMeters();

    // Keys
    void Form_KeyPress(qint16& KeyAscii);
    bool KeyPreview = true;
    qint16 keycount = 0;

    // Menus
    void mnuabout_Click();
    void mnuptble_Click();
    void mnuplayer_Click();
    void Mnupaylines_Click();
    // Disables the game window and shows a side window without blocking.
    void openSideWindow(SideWindow which);
    // The game window's enabled state. Disabled, it takes no input at all, as a window behind a dialog, and
    // keeps its look: a disabled widget tree would fade every picture button and grey the menus.
    void setWindowEnabled(bool on) { windowEnabled = on; }
    bool isWindowEnabled() const { return windowEnabled; }
    // The options, about and pay-table windows; made at the first opening of one of them.
    SideWindows* side = nullptr;

    // Spin engine
    void play_Click(int Index);
    void payline_Click(int Index);
    void autoplayon_Click();
    void autoplayoff_Click();
    // The bet button of the current line bet.
    SSCommand* currentBetButton() const;
    void pickreel1();
    // Evaluates the drawn outcome; false when the big-win check discarded it and it must be drawn again.
    bool spinbusiness();
    void freespinbusiness();

    // Presentation
    void takewin_Click();
    void tmrlineflash_Timer();
    void Timerscatters_Timer();
    void Timer4_Timer();
    void timerwild_Timer();
    void Timerwincounter_Timer();
    void Timerrespin_Timer();
    void tmrautospin_Timer();

    // Gamble
    void doublebutton_Click();
    void cancelbet_Click();
    void betred_Click();
    void betblack_Click();
    void suitbet_Click(int Index);

    // Payline viewer
    void Btnreturn2game_Click();
    void lin_MouseMove(int Index);

    // The window's controls and state, open to the handlers of every subsystem.
    ReelArea reels;
    Meters meters;
    GameButtons buttons;
    Markers markers;
    GamblePanel gamble;
    Timers timers;
    ImageLists lists;
    Menus menus;

    ModVEL mod;
    PlayerRecord& player = mod.player;
    SoundBank sounds;
    GatedDialogs boxes;
    Services svc; // its dialogs are `boxes`

    // Spin engine
    SpinResult spin;
    WildHold hold;
    FreeSpinSeries series;
    qint16 numlines = 0;
    qint16 linebet = 0;
    qint16 autoplaymode = 0; // 0 off, 10 on
    qint16 autoplaynotice = 0;
    qint16 spindelay = 0;

    // Display state shared by the spin's end, the presentation timers and autoplay's pacing.
    qint16 flashticks = 0;
    qint16 autospinwait = 0;
    qint16 curline = 0;
    qint16 flashstep = 0;
    qint16 scatterframe = 0, wildframe = 0, badgeframe = 0, badgelast = 0, fswildframe = 0;
    qint16 countstep = 0;
    qint32 countedwin = 0;
    qint16 holdticks = 0;

    // Gamble
    qint32 riskamount = 0;
    qint16 historycount = 0;

    // The seat's money: every movement of it is one of the ledger's transactions.
    Ledger ledger{player, series.totalwin, riskamount};

    // States the input gate reads that no variable of the game holds.
    bool awardPause = false;     // the free-spin award's pause and the yield after it
    bool cardBetRunning = false; // a card bet, from its draw to the end of its result
    bool viewerEntering = false; // the payline viewer's entering, which yields
    bool viewerOpen = false;
    bool seatSwitching = false; // the options window's seat switch, which yields

    // Set from the first step of a bet button's handler to its end: a second spin never starts inside it.
    bool spinRunning = false;
    // For tests: runs as each spin's extent begins (true) and ends (false), with the address of a local of
    // the handler (none at the end of a not-enough-credit stop), so a test can follow every spin and see that
    // the stack stays flat from one spin to the next.
    std::function<void(bool begins, const void* frame)> spinExtentHook;

    // Repaints the line segments after a handler changed them.
    void refreshLines();
    // Starts a timer unless it is already running.
    static void startTimer(GameTimer& t) {
        if (!t.isActive()) t.start();
    }
    // A yield inside a tick of `t`: whether the tick goes on after it, that is, its timer was neither stopped
    // nor restarted meanwhile and `input` may still act.
    bool tickGoesOnAfterYield(const GameTimer& t, Input input);
    void playSound(int id);
    // The four menus that autoplay and a free-spin series lock.
    void setMenusEnabled(bool on);

  signals:
    // The shut-down has saved the record and unloaded the window; the program ends.
    void programEnded();

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool playOnce(int Index);
    void notEnoughCredit();
    void newSpinReset();
    void animateReels();
    void awardFreeSpins();
    void endOfSpin();
    void buildLayout();
    void buildGamblePanel(QWidget* surface);
    void connectHandlers();
    void shutDownSteps();
    void settleOpenAmounts();
    void saveAtClose();
    // The recovery copy of the seat's values: restored at start-up, written after every settled movement and
    // before every write of the seat's record. False when it could not be written.
    void restoreRecovery(QStringList& notices);
    bool writeRecovery();

  public:
    // Ends a spin's or a card bet's extent: a close that arrived meanwhile takes effect now.
    void finishSpinExtent();
    // Writes the current seat's record to the store while the game runs; true when all of it was stored.
    bool saveSeatRecord();

  private:
    bool sideWindowOpen() const;
    bool windowEnabled = true;
    enum class PendingClose { None, Close, Exit };
    Surface* surface = nullptr;
    bool closing = false;
    PendingClose closePending = PendingClose::None;
    bool exitUnloading = false;
    bool unloaded = false;
    bool started = false;        // start-up got past its checks: a close now runs the closing steps
    bool startAbandoned = false; // a close came before that: the program ends without them
    CloseCause closeCause = CloseCause::Player;
    bool retryBoxOpen = false;
    bool saveAbandoned = false; // the player chose to quit without saving
    bool recordSaved = false;   // the last save at the close succeeded
    bool recoveryOn = false;    // the recovery copy is kept from start-up's load to the clean end
    bool recoveryFailureTold = false;
    int endStatus = 0;
};

} // namespace velora
