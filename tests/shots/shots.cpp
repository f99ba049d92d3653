// Pictures of the game in scripted situations: a winning line being drawn, the scatter animation, a free spin
// with its multiplier badge, the gamble's banners over a full card history, the options window's seats. The
// README's pictures are two of them. Run offscreen: QT_QPA_PLATFORM=offscreen velora_shots <folder>
// [name...]; with names, only those pictures are written.
#include "gamefixture.h"
#include "windows/frmveloptions.h"
#include "windows/sidewindows.h"

#include <QApplication>
#include <QDir>

using namespace velora;
using namespace velora::test;

namespace {

double stopFraction(int stop) {
    return (stop - 1) / 22.0 + 0.01;
}

QString dir = ".";
QStringList wanted;

void save(QWidget& w, const QString& name) {
    if (wanted.isEmpty() || wanted.contains(name)) w.grab().save(dir + "/" + name + ".png");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1) dir = argv[1];
    for (int i = 2; i < argc; ++i)
        wanted << argv[i];
    QDir().mkpath(dir);

    {
        // Five money symbols on payline 1.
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
        save(v, "winning-line");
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
                save(v, "scatter-animation");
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
        save(v, "free-spin-badge");
    }
    {
        // The gamble after that win: six bets won, so the history row is full and has moved on once, then
        // one lost.
        GameFixture f;
        f.fakes.random.script = {stopFraction(21), stopFraction(20), stopFraction(16), stopFraction(17),
                                 stopFraction(7), 0.0,
                                 // hearts, clubs, diamonds, spades, hearts, diamonds; then clubs
                                 0.1, 0.3, 0.6, 0.9, 0.1, 0.6, 0.3};
        f.fakes.random.fallback = [] { return 0.0; };
        Vel& v = f.start({{"bank", "1000"}});
        v.buttons.play[1]->press();
        v.buttons.doublebutton->press();
        for (SSCommand* bet : {v.gamble.betred, v.gamble.betblack, v.gamble.betred, v.gamble.betblack,
                               v.gamble.suitbet[1], v.gamble.betred})
            bet->press();
        save(v, "gamble");
        save(*v.gamble.pandouble, "gamble-win-panel");
        // The lost bet's result, as it stands during the pause before the panel closes.
        f.fakes.pacer.onYield = [&](int) {
            if (v.gamble.gamblelose->isVisible()) save(*v.gamble.pandouble, "gamble-lose-panel");
        };
        v.gamble.betred->press();
        f.fakes.pacer.onYield = nullptr;
    }
    {
        // The options window's seats: the current player, vacant seats and names of twelve wide letters.
        GameFixture f;
        const QStringList names = {"Alice",        "", QString(12, 'W'),
                                   "Maximilianus", "", QString(12, QChar(0xc6))};
        for (int k = 0; k < names.size(); ++k)
            if (!names[k].isEmpty())
                f.fakes.settings.values.insert(
                    MemorySettings::path("velplay", "player" + QString::number(k + 1), "currentplayer"),
                    names[k]);
        Vel& v = f.start({{"bank", "2500"},
                          {"games", "12"},
                          {"wager", "240"},
                          {"total", "180"},
                          {"amountinvested", "3000"}});
        v.mnuplayer_Click();
        save(*v.side->frmveloptions, "options");
    }
    return 0;
}
