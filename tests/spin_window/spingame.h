#pragma once
// A game window on fakes for driving whole spins: scripted reel stops, clips by their numbers, a pacer that
// can look at the window at every reel frame, and real timers that never fire on their own.

#include "art/art.h"
#include "fakes.h"
#include "game/vel.h"

#include <QFile>
#include <QHash>

#include <memory>

namespace velora::test {

using Stops = std::array<int, 6>; // reels 1..5, slot 0 unused

// The fraction that draws `stop`: Int(f * 22) + 1 = stop.
inline double fractionFor(int stop) {
    return (stop - 1) / 22.0 + 0.01;
}

// A big-win draw of 1 (the outcome stands) and of machinepay 5 (a big win is discarded).
constexpr double drawStands = 0.0;
constexpr double drawDiscards = 0.99;

class FramePacer : public FakePacer {
  public:
    void sleepMs(int ms) override {
        if (onSleep) onSleep(ms);
        FakePacer::sleepMs(ms);
    }
    std::function<void(int)> onSleep;
};

struct SpinGame {
    FakeServices fakes;
    FramePacer pacer;
    std::unique_ptr<Vel> vel;

    // Seat 1 with a credit of 1000, sound on, speed 1 and payout level 5, unless `seat` says otherwise.
    explicit SpinGame(const QMap<QString, QString>& seat = {}) {
        QMap<QString, QString> values{
            {"bank", "1000"}, {"soundonoff", "-1"}, {"reelspeed", "1"}, {"machinepay", "5"}};
        for (auto it = seat.begin(); it != seat.end(); ++it)
            values.insert(it.key(), it.value());
        for (auto it = values.begin(); it != values.end(); ++it)
            fakes.settings.values.insert(MemorySettings::path("velplay", "player1", it.key()), it.value());
        // Real timers must not tick behind the test's back: nothing here processes events.
        pacer.processEvents = false;
        art::load();
        vel = std::make_unique<Vel>(Services{pacer, fakes.random, fakes.sound, fakes.settings, fakes.dialogs,
                                             fakes.display, fakes.shell});
        vel->Form_Load();
        fakes.sound.played.clear();
        pacer.yields = 0;
        pacer.sleeps.clear();
    }
    Vel& v() { return *vel; }

    // Scripts one evaluation: the stops of the reels that are drawn (held reels draw nothing), then the
    // big-win draw.
    void script(const Stops& stops, double bigWin = drawStands, const std::array<bool, 6>& held = {}) {
        for (int r = 1; r <= 5; ++r)
            if (!held[r]) fakes.random.script.push_back(fractionFor(stops[r]));
        fakes.random.script.push_back(bigWin);
    }

    // The clips played so far, by number (0 for a clip that is not one of the bank's).
    QList<int> clips() const {
        static const QHash<QByteArray, int> ids = [] {
            QHash<QByteArray, int> m;
            for (int id = 101; id <= 125; ++id) {
                QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1").arg(id));
                if (f.open(QIODevice::ReadOnly)) m.insert(f.readAll(), id);
            }
            return m;
        }();
        QList<int> out;
        for (const auto& p : fakes.sound.played)
            out.append(ids.value(p.wav, 0));
        return out;
    }
    int count(int clip) const { return int(clips().count(clip)); }
};

// Ready stop combinations at 25 lines and 1 credit per line (win in credits, scatters in view).
namespace stops {
constexpr Stops loss{0, 2, 6, 1, 1, 1};       // 0
constexpr Stops win2{0, 2, 5, 1, 1, 1};       // 2, a shield pair
constexpr Stops win30{0, 7, 10, 1, 8, 1};     // 30
constexpr Stops win50{0, 1, 3, 20, 4, 2};     // 50, twice the stake; one scatter on reel 1
constexpr Stops win51{0, 3, 3, 12, 3, 7};     // 51, one more than twice the stake; two scatters
constexpr Stops win120{0, 16, 11, 21, 15, 1}; // 120
constexpr Stops win300{0, 20, 19, 16, 1, 1};  // 300
constexpr Stops win600{0, 20, 19, 15, 1, 1};  // 600
constexpr Stops scatters3{0, 1, 3, 1, 5, 7};  // 125, scatters on reels 1, 4, 5
constexpr Stops scatters4{0, 1, 3, 12, 5, 7}; // 250
constexpr Stops scatters5{0, 1, 7, 12, 5, 7}; // 500
constexpr Stops wild3Loss{0, 2, 6, 9, 1, 1};  // 0, a wild on reel 3
constexpr Stops wild3Big{0, 2, 3, 9, 3, 21};  // 127 with reel 3 at its wild stop
} // namespace stops

} // namespace velora::test
