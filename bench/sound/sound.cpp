// The time from a play to the clip's first audible sample, through a private sound server's null sink
// recorded with parec (so the figure includes the recorder's latency of a few milliseconds).
//   bench_sound [plays]     prints "name value" lines: the median of the plays (20 by default), and the
//                           first play, which opens the stream
// Needs pulseaudio and parec; no display.
#include "livesound.h"
#include "platform/pulsesoundout.h"
#include "platform/wave.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace velora;

namespace {

QByteArray resource(int id) {
    QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1").arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first sample after `from` louder than about -40 dBFS.
qsizetype firstAudible(const QList<qint16>& s, qsizetype from) {
    for (qsizetype i = std::max<qsizetype>(from, 0); i < s.size(); ++i)
        if (std::abs(int(s[i])) > 330) return i;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int plays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    test::PrivatePulse pulse;
    if (const QString error = pulse.start(); !error.isEmpty()) {
        std::fprintf(stderr, "bench_sound: %s\n", qPrintable(error));
        return 1;
    }
    constexpr int Rate = 44100;
    test::Recorder recorder(pulse, Rate, pulse.folder() + "/bench.raw");
    if (const QString error = recorder.start(); !error.isEmpty()) {
        std::fprintf(stderr, "bench_sound: %s\n", qPrintable(error));
        return 1;
    }
    const QByteArray stop = resource(116);
    PulseSoundOut out;
    // Each play is measured against its own piece of recording, read while the stream runs: the recording's
    // clock holds for its last second (see Recorder::timeOf).
    auto measure = [&](double& ms) {
        const double at = test::steadyMs();
        if (!out.play(stop, false)) return false;
        QThread::msleep(400);
        const QList<qint16> s = recorder.samples(0);
        const double start = recorder.timeOf(0);
        const qsizetype i = firstAudible(s, qsizetype((at - start) * Rate / 1000.0));
        if (i < 0) return false;
        ms = recorder.timeOf(i) - at;
        return true;
    };
    double first = 0;
    if (!measure(first)) {
        std::fprintf(stderr, "bench_sound: the first play was not heard\n");
        return 1;
    }
    QList<double> ms;
    for (int i = 0; i < plays; ++i) {
        double m = 0;
        if (measure(m)) ms << m;
    }
    if (ms.size() < plays) {
        std::fprintf(stderr, "bench_sound: %lld of %d plays were not heard\n", plays - ms.size(), plays);
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("sound_play_to_audible_ms %.1f\n", ms[ms.size() / 2]);
    std::printf("sound_play_to_audible_max_ms %.1f\n", ms.last());
    std::printf("sound_first_play_to_audible_ms %.1f\n", first);
    return 0;
}
