// Pictures of the game window in scripted situations: a winning line being drawn, the scatter animation, a
// free spin with its multiplier badge. Run offscreen: QT_QPA_PLATFORM=offscreen velora_shots /tmp/shots
#include "gamefixture.h"

#include <QApplication>
#include <QDir>

using namespace velora;
using namespace velora::test;

namespace {

double stopFraction(int stop) {
    return (stop - 1) / 22.0 + 0.01;
}

void save(Vel& v, const QString& dir, const QString& name) {
    v.grab().save(dir + "/" + name + ".png");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? argv[1] : ".";
    QDir().mkpath(dir);

    {
        // Five K on payline 1 would be rare; show three money symbols on the middle row and a wild.
        GameFixture f;
        f.fakes.random.script = {stopFraction(21), stopFraction(20), stopFraction(16),
                                 stopFraction(17), stopFraction(7),  0.0};
        f.fakes.random.fallback = [] { return 0.0; };
        Vel& v = f.start({{"bank", "1000"}, {"currentplayer", "Ann"}});
        v.buttons.play[1]->press();
        for (int i = 0; i < 40; ++i) {
            v.tmrlineflash_Timer();
            if (v.timers.Timerwincounter.isActive()) v.Timerwincounter_Timer();
            if (v.mod.blinkphase != 0 && v.markers.Lineflash[1].Visible && i > 4) break;
        }
        save(v, dir, "winning-line");
    }
    {
        GameFixture f;
        // Scatters on reels 1, 2 and 5: the award; then free spins on stop 1 with a wild and x10.
        f.fakes.random.script = {stopFraction(1), stopFraction(9), stopFraction(3),
                                 stopFraction(1), stopFraction(9), 0.0};
        f.fakes.random.fallback = [] { return 0.0; };
        f.fakes.pacer.yieldAdvancesMs = 50;
        Vel& v = f.start({{"bank", "1000"}});
        int frames = 0;
        f.fakes.pacer.onYield = [&](int) {
            if (v.series.freespinmode == 0 && v.timers.Timerscatters.isActive() && ++frames == 40) {
                v.Timerscatters_Timer();
                save(v, dir, "scatter-animation");
            }
        };
        v.buttons.play[1]->press();
        f.fakes.pacer.onYield = nullptr;
        // Run the series until a free spin shows a badge on a lit wild.
        for (int i = 0; i < 4000; ++i) {
            for (auto [t, h] : {std::pair{&v.timers.tmrlineflash, &Vel::tmrlineflash_Timer},
                                {&v.timers.Timerscatters, &Vel::Timerscatters_Timer},
                                {&v.timers.timerwild, &Vel::timerwild_Timer},
                                {&v.timers.Timerwincounter, &Vel::Timerwincounter_Timer},
                                {&v.timers.Timerrespin, &Vel::Timerrespin_Timer}})
                if (t->isActive()) (v.*h)();
            if (v.series.freespinsplayed >= 2 && v.series.wildmultiplier > 1 &&
                v.timers.timerwild.isActive() && v.reels.flasher[5]->isVisible() && v.mod.blinkphase != 0)
                break;
        }
        save(v, dir, "free-spin-badge");
    }
    {
        // The gamble after that win: one red bet won on a heart.
        GameFixture f;
        f.fakes.random.script = {stopFraction(21),
                                 stopFraction(20),
                                 stopFraction(16),
                                 stopFraction(17),
                                 stopFraction(7),
                                 0.0,
                                 0.1};
        f.fakes.random.fallback = [] { return 0.0; };
        Vel& v = f.start({{"bank", "1000"}});
        v.buttons.play[1]->press();
        v.buttons.doublebutton->press();
        v.gamble.betred->press();
        save(v, dir, "gamble");
    }
    return 0;
}
