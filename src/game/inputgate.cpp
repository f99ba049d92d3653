#include "game/inputgate.h"

namespace velora {

namespace {
using S = MachineState;

// Nothing of the game window acts while a side window or a message box is open, or once the close has begun.
constexpr StateSet blocked{S::SideWindow, S::MessageBox, S::SeatSwitch, S::ShuttingDown};
// Money is moving: a spin (its award pause included) or a card bet runs.
constexpr StateSet moneyMoving{S::SpinRunning, S::AwardPause, S::CardBet};
// A series runs, or its total still waits to be paid.
constexpr StateSet series{S::FreeSpins, S::SeriesUnpaid};
constexpr StateSet viewer{S::ViewerEntering, S::ViewerOpen};
constexpr StateSet gamble{S::GambleOpen};
constexpr StateSet autoplay{S::Autoplay};

// What a new spin, a change of the stake or new money must not meet.
constexpr StateSet playing = moneyMoving + gamble + viewer + blocked;
} // namespace

namespace {
constexpr std::array<GateRule, size_t(Input::Count)> rules{{
    // Free spins are pressed by the launcher, so a series does not hold off a bet; an unpaid series does, as
    // a new spin would clear its total.
    {Input::Bet, playing + StateSet{S::SeriesUnpaid}, {}},
    {Input::Lines, playing + series, {}},
    {Input::Coin, playing + series, {}},
    {Input::Banknote, playing + series, {}},
    {Input::AutoOn, playing + series + autoplay, {}},
    // Auto Off may come inside a spin: that spin runs to its end as a spin without autoplay.
    {Input::AutoOff, viewer + blocked, {}},
    {Input::DoubleUp, playing + series + autoplay, {}},
    {Input::CardBet, moneyMoving + viewer + blocked, {}, gamble},
    {Input::Collect, moneyMoving + viewer + blocked, {}, gamble},
    // Under autoplay the last free spin's evaluation presses Take Win itself, inside its spin.
    {Input::TakeWin,
     StateSet{S::AwardPause, S::CardBet, S::FreeSpins} + gamble + viewer + blocked,
     {},
     StateSet{S::SeriesUnpaid}},
    {Input::ViewerEnter, playing + series + autoplay, {}},
    {Input::ViewerLeave, StateSet{S::ViewerEntering} + blocked, {}, StateSet{S::ViewerOpen}},
    {Input::Marker, blocked, {}},
    {Input::MenuAbout, moneyMoving + series + autoplay + viewer + blocked, {}},
    {Input::MenuPaytable, moneyMoving + series + autoplay + viewer + blocked, {}},
    {Input::MenuOptions, playing + series + autoplay, {}},
    // A close never cuts a spin or a card bet short: it waits for the result to be booked.
    {Input::MenuExit, blocked, StateSet{S::SpinRunning, S::CardBet}},
    {Input::Close, StateSet{S::ShuttingDown}, StateSet{S::SpinRunning, S::CardBet}},
    {Input::Key, playing + series + autoplay, {}},
    {Input::DisplayTick, StateSet{S::ShuttingDown}, {}},
    {Input::SpinTick, playing + StateSet{S::SeriesUnpaid}, {}},
    // A seat chosen inside a seat switch's yield switches again, nested; the window does not close inside it.
    {Input::SideControl, StateSet{S::MessageBox, S::ShuttingDown}, {}},
    {Input::SideClose, StateSet{S::MessageBox, S::SeatSwitch, S::ShuttingDown}, {}},
}};

constexpr bool oneRowPerInputInOrder() {
    for (size_t i = 0; i < rules.size(); ++i)
        if (size_t(rules[i].input) != i) return false;
    return true;
}
static_assert(oneRowPerInputInOrder());
} // namespace

const std::array<GateRule, size_t(Input::Count)> gateTable = rules;

Verdict decide(Input input, StateSet state) {
    const GateRule& rule = gateTable[size_t(input)];
    if (state.meets(rule.refusedWhile) || !state.holdsAll(rule.needs)) return Verdict::Refuse;
    if (state.meets(rule.deferredWhile)) return Verdict::Defer;
    return Verdict::Act;
}

const char* inputName(Input input) {
    static constexpr const char* names[] = {
        "bet",       "lines",        "coin",          "banknote",     "auto on",      "auto off",
        "double up", "card bet",     "collect",       "take win",     "viewer enter", "viewer leave",
        "marker",    "menu about",   "menu paytable", "menu options", "menu exit",    "close",
        "key",       "display tick", "spin tick",     "side control", "side close"};
    static_assert(std::size(names) == size_t(Input::Count));
    return names[size_t(input)];
}

const char* stateName(MachineState state) {
    static constexpr const char* names[] = {"spin running", "award pause", "free spins",      "autoplay",
                                            "gamble open",  "card bet",    "viewer entering", "viewer open",
                                            "side window",  "message box", "seat switch",     "series unpaid",
                                            "shutting down"};
    static_assert(std::size(names) == size_t(MachineState::Count));
    return names[size_t(state)];
}

} // namespace velora
