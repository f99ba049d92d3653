#pragma once
// Runs the game window's timers as time would, on the fake clock: a timer ticks once its interval has passed
// since it was started or last ticked, the due ones in a fixed order (the order of the window's Timers), and
// a timer never ticks again while its own tick is still running (a tick that yields sees the others, as with
// real timers). Call step() to let time pass, and fireDue() from FakePacer::onYield so that ticks fall into
// yields too.

#include "fakes.h"
#include "game/vel.h"

#include <array>
#include <functional>

namespace velora::test {

class TickDriver {
  public:
    static constexpr int stepMs = 50; // every interval of the window's timers is a multiple of this

    TickDriver(Vel& v, FakePacer& pacer) : v(v), pacer(pacer) {
        entries = {{{&v.timers.tmrlineflash, [&v] { v.tmrlineflash_Timer(); }},
                    {&v.timers.Timerscatters, [&v] { v.Timerscatters_Timer(); }},
                    {&v.timers.Timer4, [&v] { v.Timer4_Timer(); }},
                    {&v.timers.timerwild, [&v] { v.timerwild_Timer(); }},
                    {&v.timers.Timerwincounter, [&v] { v.Timerwincounter_Timer(); }},
                    {&v.timers.Timerrespin, [&v] { v.Timerrespin_Timer(); }},
                    {&v.timers.tmrautospin, [&v] { v.tmrautospin_Timer(); }}}};
        lastSeen = pacer.clock;
    }

    // Lets one step of time pass, then runs what is due.
    void step() {
        pacer.clock += stepMs;
        fireDue();
    }

    // Runs every tick due at the fake clock's present time.
    void fireDue() {
        const qint64 now = pacer.clock;
        for (Slot& s : entries) {
            if (!s.timer->isActive()) {
                s.id = -1;
                continue;
            }
            if (s.id != s.timer->timerId()) { // started (or restarted) since the last look
                s.id = s.timer->timerId();
                s.due = lastSeen + s.timer->interval();
            }
            if (s.running || now < s.due || v.isUnloaded()) continue;
            s.due = now + s.timer->interval();
            s.running = true;
            ++ticks;
            s.tick();
            s.running = false;
        }
        lastSeen = now;
    }

    long ticks = 0;

  private:
    struct Slot {
        QTimer* timer;
        std::function<void()> tick;
        int id = -1;
        qint64 due = 0;
        bool running = false;
    };
    Vel& v;
    FakePacer& pacer;
    std::array<Slot, 7> entries;
    qint64 lastSeen = 0;
};

} // namespace velora::test
