// Whole spins of the game window with the real pacing, offscreen: the time a spin takes beyond the sleeps it
// asks for, per reel-animation frame, at every reel speed.
//   bench_spins [spins per speed]      prints "name value" lines
// Each figure comes twice: with the real pacer ("pacer_"), which repaints every window whole before each
// frame's sleep, and with a pacer that paints only what the frame changed ("dirty_"), to show what the
// repaint costs.
#include "art/art.h"
#include "game/vel.h"
#include "platform/realservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace velora;

namespace {

// Forwards to the real pacer and keeps account of what the spin asked to sleep and what the sleeps took.
class CountingPacer : public Pacer {
  public:
    void yield() override { real.yield(); }
    void yieldWaiting(int maxMs) override { real.yieldWaiting(maxMs); }
    void sleepMs(int ms) override {
        QElapsedTimer t;
        t.start();
        if (dirtyOnly) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QThread::msleep(ulong(ms));
        } else {
            real.sleepMs(ms);
        }
        const qint64 took = t.nsecsElapsed();
        ++sleeps;
        askedNs += qint64(ms) * 1000000;
        sleepingNs += took;
    }
    qint64 nowMs() override { return real.nowMs(); }

    EventPacer real;
    bool dirtyOnly = false;
    long sleeps = 0;
    qint64 askedNs = 0, sleepingNs = 0;
};

// The same losing outcome every spin: the reels turn all their frames and nothing is awarded or presented.
class LosingDraws : public RandomSource {
  public:
    double fraction() override {
        static constexpr int stops[5] = {2, 6, 1, 1, 1};
        const int k = n++ % 6;
        return k < 5 ? (stops[k] - 1) / 22.0 + 0.01 : 0.0;
    }

  private:
    long n = 0;
};

struct NullSound : SoundOut {
    bool play(const QByteArray&, bool) override { return true; }
    void stop() override {}
};

struct MemoryStore : SettingsStore {
    QString read(const QString& a, const QString& s, const QString& k) override {
        return values.value(a + s + k);
    }
    bool write(const QString& a, const QString& s, const QString& k, const QString& v) override {
        values.insert(a + s + k, v);
        return true;
    }
    bool flush(const QString&) override { return true; }
    bool writeRecovery(const QMap<QString, QString>&) override { return true; }
    Recovery readRecovery() override { return {}; }
    bool removeRecovery() override { return true; }
    QMap<QString, QString> values;
};

struct SilentDialogs : Dialogs {
    void information(QWidget*, const QString&, const QString&) override {}
    void plain(QWidget*, const QString&, const QString&) override {}
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    bool askRetry(QWidget*, const QString&, const QString&, const QString&) override { return false; }
};

struct FixedDisplay : velora::Display {
    int logicalDpiX() override { return 96; }
    bool switchMode(int, int) override { return true; }
};

struct NoShell : Shell {
    bool openLink(const QUrl&) override { return false; }
    bool isConnected() override { return false; }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int spinsPerSpeed = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    CountingPacer pacer;
    LosingDraws random;
    NullSound sound;
    MemoryStore settings;
    settings.values.insert("velplayplayer1bank", "100000000");
    SilentDialogs dialogs;
    FixedDisplay display;
    NoShell shell;
    art::load();
    Vel vel(Services{pacer, random, sound, settings, dialogs, display, shell});
    vel.Form_Load();
    // A first spin warms the caches (glyphs, pixmaps, backing store) before anything is measured.
    vel.buttons.play[1]->press();

    for (const char* mode : {"pacer", "dirty", "opaque"}) {
        pacer.dirtyOnly = std::strcmp(mode, "pacer") != 0;
        if (std::strcmp(mode, "opaque") == 0)
            for (int r = 1; r <= 5; ++r)
                vel.reels.reel[r]->setAttribute(Qt::WA_OpaquePaintEvent);
        for (const qint16 speed : {qint16(1), qint16(2), qint16(4), qint16(8), qint16(10)}) {
            vel.player.reelspeed = speed;
            std::vector<double> overheadPerFrame, outsidePerFrame, insidePerFrame, spinMs;
            long frames = 0;
            for (int i = 0; i < spinsPerSpeed; ++i) {
                pacer.sleeps = 0;
                pacer.askedNs = pacer.sleepingNs = 0;
                QElapsedTimer t;
                t.start();
                vel.buttons.play[1]->press();
                const qint64 wall = t.nsecsElapsed();
                frames = pacer.sleeps;
                const double n = double(pacer.sleeps);
                overheadPerFrame.push_back((wall - pacer.askedNs) / n / 1e6);
                outsidePerFrame.push_back((wall - pacer.sleepingNs) / n / 1e6);
                insidePerFrame.push_back((pacer.sleepingNs - pacer.askedNs) / n / 1e6);
                spinMs.push_back(wall / 1e6);
            }
            std::printf("%s_speed%d_frames %ld\n", mode, speed, frames);
            std::printf("%s_speed%d_spin_ms %.1f\n", mode, speed, median(spinMs));
            std::printf("%s_speed%d_overhead_ms_per_frame %.3f\n", mode, speed, median(overheadPerFrame));
            // Painting before the sleep, and the sleep running past its time.
            std::printf("%s_speed%d_in_sleep_extra_ms_per_frame %.3f\n", mode, speed, median(insidePerFrame));
            // Everything else the spin does: moving the strips, the reset, the bookkeeping, the yields.
            std::printf("%s_speed%d_outside_sleep_ms_per_frame %.3f\n", mode, speed, median(outsidePerFrame));
        }
    }
    // What a bare sleep of one frame runs past its time on this machine.
    double over = 0;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        QThread::msleep(11);
        over += t.nsecsElapsed() / 1e6 - 11;
    }
    std::printf("bare_sleep_oversleep_ms %.3f\n", over / 100);
    // Whether marking the strips opaque is safe: it is when their pictures carry no transparency.
    bool alpha = false;
    for (int r = 1; r <= 5; ++r)
        alpha = alpha || vel.reels.reel[r]->picture().toImage().hasAlphaChannel();
    std::printf("strip_pictures_have_alpha %d\n", int(alpha));
    std::printf("games %d\n", int(vel.player.games));
    return 0;
}
