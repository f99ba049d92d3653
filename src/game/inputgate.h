#pragma once
// The one place that decides whether an input may act now. Every input of the game (its buttons, markers,
// menus and keys, every timer tick, the close requests and the side windows' controls) asks it before it does
// anything, and a handler that yields asks again after each yield whether it should go on. The answers come
// from the machine's present state through the table below, held as data.

#include <QtGlobal>

#include <array>
#include <initializer_list>

namespace velora {

enum class MachineState : quint8 {
    SpinRunning,    // from the first step of a bet's handler to the end of its spin
    AwardPause,     // the pause of a free-spin award, inside a spin
    FreeSpins,      // a free-spin series runs (between its spins too)
    Autoplay,       // autoplay is on
    GambleOpen,     // the gamble panel is open: an amount is at risk
    CardBet,        // a card bet runs, from its draw until its result is shown
    ViewerEntering, // the payline viewer is being entered (it yields)
    ViewerOpen,     // the payline viewer is open
    SideWindow,     // the options, about or pay-table window is open: the game window takes no input
    MessageBox,     // a message box is open
    SeatSwitch,     // the options window is switching seats (it yields)
    SeriesUnpaid,   // a free-spin series has ended and its total waits for Take Win
    ShuttingDown,   // the close has begun
    Count
};

class StateSet {
  public:
    constexpr StateSet() = default;
    constexpr StateSet(std::initializer_list<MachineState> states) {
        for (MachineState s : states)
            bits |= bit(s);
    }
    constexpr StateSet& set(MachineState s, bool on = true) {
        bits = on ? bits | bit(s) : bits & ~bit(s);
        return *this;
    }
    constexpr bool has(MachineState s) const { return bits & bit(s); }
    constexpr bool meets(StateSet other) const { return bits & other.bits; }
    constexpr bool holdsAll(StateSet other) const { return (bits & other.bits) == other.bits; }
    constexpr StateSet operator+(StateSet other) const {
        StateSet s;
        s.bits = bits | other.bits;
        return s;
    }
    constexpr bool operator==(const StateSet&) const = default;

  private:
    static constexpr quint32 bit(MachineState s) { return quint32(1) << quint32(s); }
    quint32 bits = 0;
};

enum class Input : quint8 {
    Bet,          // a bet button: the player's click, the space bar's, autoplay's or the launcher's press
    Lines,        // a line button
    Coin,         // the coin button
    Banknote,     // the banknote button
    AutoOn,       // Auto On
    AutoOff,      // Auto Off
    DoubleUp,     // the Double Up button
    CardBet,      // RED, BLACK or a suit button of the gamble panel
    Collect,      // the gamble panel's TAKE WIN
    TakeWin,      // the player's Take Win at the end of a free-spin series
    ViewerEnter,  // the "PayLines" menu
    ViewerLeave,  // the bar that leaves the payline viewer
    Marker,       // the mouse over a line marker
    MenuAbout,    // "&about"
    MenuPaytable, // "&Paytable"
    MenuOptions,  // "Options"
    MenuExit,     // "&exit"
    Close,        // the close box, a signal, the end of the desktop session
    Key,          // a key typed on the game window
    DisplayTick,  // a tick of a display timer (winning lines, animations, count-up and hold)
    SpinTick,     // a tick that presses a spin: the next-free-spin launcher, autoplay
    SideControl,  // a control of a side window
    SideClose,    // closing a side window
    Count
};

enum class Verdict : quint8 {
    Act,    // the input acts now
    Refuse, // the input does nothing
    Defer,  // the input acts once the state that holds it off has ended
};

struct GateRule {
    Input input;
    StateSet refusedWhile;
    StateSet deferredWhile; // tested after refusedWhile
    StateSet needs = {};    // refused unless every one of these holds
};

// One row per input.
extern const std::array<GateRule, size_t(Input::Count)> gateTable;

Verdict decide(Input input, StateSet state);
inline bool mayAct(Input input, StateSet state) {
    return decide(input, state) == Verdict::Act;
}

const char* inputName(Input input);
const char* stateName(MachineState state);

} // namespace velora
