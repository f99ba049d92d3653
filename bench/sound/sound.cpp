// Figures of the real sound output through a private sound server's null sink, recorded with parec, each
// printed beside its anchor from the same run:
//   latency    play to the clip's first audible sample, median and 95th percentile, on a running stream and
//              on one corked after silence (the figure includes the recorder's latency of a few ms)
//   dropouts   stretches of exact silence of 2 ms or more inside the looping series music, per minute of
//              sound, beside one busy loop per two cores at nice 10; anchor: pacat playing a tone at the
//              same latency beside the same load
//   idle       CPU and wakeups per second of this process 10 s after the last clip; anchor: the same before
//              the first play
//   return     time from the sound server's return to the output's stream in it, over a few restarts with
//              clicks every 100 ms, and whether a click is heard then
//   series     a whole free-spin series of the game window on the real output, beside the same load:
//              stretches of exact silence inside the series music, and the stream's underflows
//   clean      what the output adds above the clips' band, recorded at 44.1 kHz: the energy above 11.2 kHz
//              over all 24 clips, and the image at 13.05 kHz of a 9 kHz tone clip; anchor: paplay of the
//              same files on the same server
//   first      play to sound of the first clip after start-up and of the first clip after 10 s of silence,
//              with module-suspend-on-idle on the null sink, recorded by a client that lets the sink
//              suspend; anchor: a clip on the running stream right after
//
//   bench_sound [latency] [dropouts[=seconds]] [idle] [return] [series] [clean] [first]
//              all when none is named; the dropout runs last 180 s each by default
// Needs pulseaudio, pacat, paplay and parec; no display. Prints "name value" lines.
#include "livesound.h"
#include "platform/pulsesoundout.h"
#include "platform/wave.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <pulse/pulseaudio.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace velora;

namespace {

constexpr int Rate = 44100;

void print(const char* name, double value) {
    std::printf("%s %.2f\n", name, value);
    std::fflush(stdout);
}

double quantile(QList<double> v, double q) {
    if (v.isEmpty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min<qsizetype>(v.size() - 1, qsizetype(q * double(v.size())))];
}

// The first sample after `from` louder than about -40 dBFS.
qsizetype firstAudible(const QList<qint16>& s, qsizetype from) {
    for (qsizetype i = std::max<qsizetype>(from, 0); i < s.size(); ++i)
        if (std::abs(int(s[i])) > 330) return i;
    return -1;
}

// One busy loop per two cores, at nice 10, for as long as it lives.
class Load {
  public:
    Load() {
        const unsigned n = std::max(1u, std::thread::hardware_concurrency() / 2);
        for (unsigned i = 0; i < n; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                [[maybe_unused]] int r = ::nice(10);
                for (;;)
                    asm volatile("" ::: "memory");
            }
            if (pid > 0) pids.push_back(pid);
        }
    }
    ~Load() {
        for (pid_t p : pids)
            ::kill(p, SIGKILL);
        for (pid_t p : pids)
            ::waitpid(p, nullptr, 0);
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;
    size_t size() const { return pids.size(); }

  private:
    std::vector<pid_t> pids;
};

struct Dropouts {
    int count = 0;
    double soundMinutes = 0;
    double perMinute() const { return soundMinutes > 0 ? count / soundMinutes : -1; }
};

// Where runs of exact zeros of at least 2 ms start, between the first and the last sample that is not zero:
// the null sink gives exact silence where a stream had nothing for it, and the music and the tone never do.
QList<qsizetype> silentGaps(const QList<qint16>& s, int rate) {
    QList<qsizetype> gaps;
    const qsizetype shortest = rate * 2 / 1000;
    qsizetype run = 0;
    bool sounded = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == 0) {
            ++run;
            continue;
        }
        if (sounded && run >= shortest) gaps << i - run;
        sounded = true;
        run = 0;
    }
    return gaps;
}

Dropouts dropouts(const QList<qint16>& s) {
    Dropouts d;
    const auto sounding = [](qint16 v) { return v != 0; };
    const auto first = std::find_if(s.begin(), s.end(), sounding);
    if (first == s.end()) return d;
    const auto last = std::find_if(s.rbegin(), s.rend(), sounding).base() - 1;
    d.count = int(silentGaps(s, Rate).size());
    d.soundMinutes = double(last - first) / Rate / 60;
    return d;
}

// A recording of the null sink's monitor that does not keep the sink awake, so that it suspends when idle
// as a desktop's does. Each sample's time is when its piece arrived, less what came after it in the piece.
class QuietRecorder {
  public:
    explicit QuietRecorder(int rate) : rate(rate) {
        loop = pa_threaded_mainloop_new();
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "bench recorder");
        pa_context_set_state_callback(context, &QuietRecorder::signal, this);
        pa_threaded_mainloop_lock(loop);
        pa_threaded_mainloop_start(loop);
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        while (pa_context_get_state(context) != PA_CONTEXT_READY &&
               PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            pa_threaded_mainloop_wait(loop);
        if (pa_context_get_state(context) == PA_CONTEXT_READY) {
            const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(rate), 1};
            stream = pa_stream_new(context, "bench recording", &spec, nullptr);
            pa_stream_set_read_callback(stream, &QuietRecorder::onRead, this);
            pa_buffer_attr attr{};
            attr.maxlength = uint32_t(-1);
            attr.fragsize = uint32_t(pa_usec_to_bytes(5000, &spec));
            ok = pa_stream_connect_record(
                     stream, "vsink.monitor", &attr,
                     pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND)) == 0;
        }
        pa_threaded_mainloop_unlock(loop);
    }
    ~QuietRecorder() {
        pa_threaded_mainloop_lock(loop);
        if (stream) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }
    QuietRecorder(const QuietRecorder&) = delete;
    QuietRecorder& operator=(const QuietRecorder&) = delete;

    // When the first sample louder than about -40 dBFS after `fromMs` was played; none when there is none.
    std::optional<double> firstAudibleAfter(double fromMs) {
        std::lock_guard lock(mutex);
        for (const Piece& p : pieces)
            for (qsizetype i = 0; i < p.samples.size(); ++i) {
                const double at = p.arrivedMs - double(p.samples.size() - i) * 1000.0 / rate;
                if (at >= fromMs - 5 && std::abs(int(p.samples[i])) > 330) return at;
            }
        return std::nullopt;
    }
    bool ok = false;

  private:
    struct Piece {
        double arrivedMs;
        QList<qint16> samples;
    };
    static void signal(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<QuietRecorder*>(self)->loop, 0);
    }
    static void onRead(pa_stream* s, size_t, void* self) {
        auto* r = static_cast<QuietRecorder*>(self);
        const void* data = nullptr;
        size_t n = 0;
        while (pa_stream_peek(s, &data, &n) == 0 && n > 0) {
            Piece p{test::steadyMs(), QList<qint16>(qsizetype(n / 2), 0)};
            if (data) std::memcpy(p.samples.data(), data, n / 2 * 2);
            {
                std::lock_guard lock(r->mutex);
                r->pieces.push_back(std::move(p));
            }
            pa_stream_drop(s);
        }
    }
    const int rate;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::mutex mutex;
    std::vector<Piece> pieces;
};

class Bench {
  public:
    bool start() {
        if (const QString error = pulse.start(); !error.isEmpty()) return fail(error);
        return true;
    }

    void latency() {
        test::Recorder recorder(pulse, Rate, pulse.folder() + "/latency.raw");
        if (const QString e = recorder.start(); !e.isEmpty()) return void(fail(e));
        PulseSoundOut out;
        const QByteArray stop = test::bankClip(116);
        // Each play is measured against its own piece of recording, read while the stream runs: the
        // recording's clock holds for its last second (see Recorder::timeOf).
        auto measure = [&](int waitMs) -> std::optional<double> {
            const double at = test::steadyMs();
            if (!out.play(stop, false)) return std::nullopt;
            QThread::msleep(ulong(waitMs));
            const QList<qint16> s = recorder.samples(0);
            const qsizetype i = firstAudible(s, qsizetype((at - recorder.timeOf(0)) * Rate / 1000.0));
            if (i < 0) return std::nullopt;
            return recorder.timeOf(i) - at;
        };
        measure(400); // the connection
        QList<double> running, resumed;
        int unheard = 0;
        for (int i = 0; i < 40; ++i) {
            if (auto ms = measure(400))
                running << *ms;
            else
                ++unheard;
        }
        for (int i = 0; i < 5; ++i) {
            QThread::msleep(4000); // the stream corks after its silence
            // Read after more than a second of the running stream: before, the idle null sink rendered
            // its silence ahead, which the recording's clock must not see.
            if (auto ms = measure(1200))
                resumed << *ms;
            else
                ++unheard;
        }
        print("sound_latency_median_ms", quantile(running, 0.5));
        print("sound_latency_p95_ms", quantile(running, 0.95));
        print("sound_latency_after_cork_median_ms", quantile(resumed, 0.5));
        print("sound_latency_after_cork_max_ms", quantile(resumed, 1));
        print("sound_latency_unheard_plays", unheard);
    }

    void dropoutRuns(int seconds) {
        {
            const Load load;
            print("sound_load_busy_loops_nice10", double(load.size()));
            test::Recorder recorder(pulse, Rate, pulse.folder() + "/game.raw");
            if (const QString e = recorder.start(); !e.isEmpty()) return void(fail(e));
            PulseSoundOut out;
            out.play(test::bankClip(117), true);
            QThread::msleep(ulong(seconds) * 1000);
            out.stop();
            QThread::msleep(300);
            const Dropouts d = dropouts(recorder.samples());
            print("sound_game_dropouts", d.count);
            print("sound_game_sound_minutes", d.soundMinutes);
            print("sound_game_dropouts_per_minute", d.perMinute());
            print("sound_game_stream_underflows", out.underflows());
        }
        const Load load;
        test::Recorder recorder(pulse, Rate, pulse.folder() + "/pacat.raw");
        if (const QString e = recorder.start(); !e.isEmpty()) return void(fail(e));
        const QString tone = pulse.folder() + "/tone.raw";
        {
            QFile f(tone);
            if (!f.open(QIODevice::WriteOnly)) return void(fail("no tone file"));
            QByteArray b(qsizetype(seconds) * Rate * 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < b.size() / 2; ++i)
                qToLittleEndian<qint16>(
                    qint16(std::lround(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / Rate))),
                    b.data() + 2 * i);
            f.write(b);
        }
        QProcess pacat;
        pacat.setProcessEnvironment(pulse.env());
        pacat.start(QStandardPaths::findExecutable("pacat"),
                    {"-d", "vsink", "--raw", "--format=s16le", "--channels=1",
                     QStringLiteral("--rate=%1").arg(Rate), "--latency-msec=40", "--process-time-msec=8",
                     tone});
        if (!pacat.waitForFinished((seconds + 30) * 1000)) return void(fail("pacat did not end"));
        const Dropouts d = dropouts(recorder.samples());
        print("sound_pacat_dropouts", d.count);
        print("sound_pacat_sound_minutes", d.soundMinutes);
        print("sound_pacat_dropouts_per_minute", d.perMinute());
    }

    void idle() {
        const Usage before = usageOver(5000);
        PulseSoundOut out;
        out.play(test::bankClip(116), false);
        QThread::msleep(10000);
        const Usage after = usageOver(10000);
        print("sound_idle_cpu_percent", after.cpuPercent);
        print("sound_idle_wakeups_per_s", after.wakeupsPerSecond);
        print("sound_before_first_play_cpu_percent", before.cpuPercent);
        print("sound_before_first_play_wakeups_per_s", before.wakeupsPerSecond);
    }

    void serverReturn() {
        PulseSoundOut out;
        const QByteArray click = test::bankClip(124);
        out.play(click, false);
        QThread::msleep(500);
        QList<double> back;
        int never = 0, unheard = 0;
        for (int round = 0; round < 5; ++round) {
            pulse.kill();
            // Clicks go on while the server is away, at various phases of the output's retries.
            const double away = test::steadyMs();
            while (test::steadyMs() - away < 1000 + 450 * round) {
                out.play(click, false);
                QThread::msleep(100);
            }
            if (const QString e = pulse.start(); !e.isEmpty()) return void(fail(e));
            const double up = test::steadyMs();
            // A recording would start too late to tell: the idle null sink gives parec its first samples
            // only after about two seconds. The server's own list of streams tells when the output is back;
            // the recording then shows that what it plays is heard.
            std::optional<double> connected;
            while (!connected && test::steadyMs() - up < 8000) {
                out.play(click, false);
                const double polled = test::steadyMs();
                if (pulse.streamCorked()) connected = polled - up;
                QThread::msleep(50);
            }
            if (!connected) {
                ++never;
                continue;
            }
            back << *connected;
            test::Recorder recorder(pulse, Rate,
                                    pulse.folder() + QStringLiteral("/return-%1.raw").arg(round));
            if (const QString e = recorder.start(); !e.isEmpty()) return void(fail(e));
            out.play(click, false);
            QThread::msleep(300);
            if (firstAudible(recorder.samples(), 0) < 0) ++unheard;
        }
        print("sound_server_return_to_stream_median_ms", quantile(back, 0.5));
        print("sound_server_return_to_stream_max_ms", quantile(back, 1));
        print("sound_server_return_never_back", never);
        print("sound_server_return_clip_then_unheard", unheard);
    }

    // A whole free-spin series of the real game on the real output, recorded: stretches of exact silence
    // inside the series music, which has none of its own, and the times the server found the stream empty.
    void series() {
        const Load load;
        test::Recorder recorder(pulse, 22050, pulse.folder() + "/series.raw");
        if (const QString e = recorder.start(); !e.isEmpty()) return void(fail(e));
        test::LoggedSound sound;
        test::ScriptedRandom random;
        // The first spin lands three scatters; the rest of the series is left to chance.
        for (int stop : {1, 3, 1, 5, 7})
            random.script.push_back((stop - 1) / 22.0 + 0.01);
        random.script.push_back(0.0);
        std::mt19937_64 engine(std::random_device{}());
        random.fallback = [&] { return std::uniform_real_distribution<double>(0, 1)(engine); };
        test::LiveGame game(sound, random);
        Vel& vel = *game.vel;
        vel.Form_Load();
        vel.play_Click(1);
        if (vel.series.freespinmode != -1) return void(fail("no series was awarded"));
        const double started = test::steadyMs();
        while (vel.series.freespinmode == -1 && test::steadyMs() - started < 600000)
            QTest::qWait(50);
        QTest::qWait(300);
        if (!vel.buttons.takewin->isHidden()) vel.takewin_Click();
        QTest::qWait(3000);

        const QList<qint16> s = recorder.samples(500);
        // Where the music must sound, on the recording's clock (which holds throughout: the stream runs the
        // whole series, so the sink keeps to the clock), leaving room for the output's latency.
        QList<std::pair<double, double>> music;
        for (qsizetype k = 0; k < sound.log.size(); ++k)
            if (sound.log[k].loop) {
                const double end = k + 1 < sound.log.size() ? sound.log[k + 1].at : recorder.timeOf(s.size());
                music.append({sound.log[k].at + 60, end + 5});
            }
        double musicMs = 0;
        for (const auto& [from, to] : music)
            musicMs += to - from;
        int inMusic = 0;
        for (qsizetype gap : silentGaps(s, recorder.rate)) {
            const double at = recorder.timeOf(gap);
            if (std::any_of(music.begin(), music.end(),
                            [&](auto m) { return at >= m.first && at <= m.second; }))
                ++inMusic;
        }
        print("sound_series_seconds", (test::steadyMs() - started) / 1000);
        print("sound_series_clips", double(sound.log.size()));
        print("sound_series_music_seconds", musicMs / 1000);
        print("sound_series_dropouts_in_music", inMusic);
        print("sound_series_stream_underflows", sound.out.underflows());
    }

    // Every clip through the output and through paplay, each recorded whole at 44.1 kHz.
    void clean() {
        QList<int> ids;
        for (int id = 101; id <= 125; ++id)
            if (id != 105) ids << id;
        const QByteArray tone = test::waveFile(
            [] {
                QList<qint16> s(22050);
                for (qsizetype i = 0; i < s.size(); ++i)
                    s[i] = qint16(
                        std::lround(16384 * std::sin(2 * std::numbers::pi * 9000 * double(i) / 22050)));
                return s;
            }(),
            22050);
        struct Take {
            double aboveDb = 0;
            double imageDb = 0;
        };
        auto take = [&](const char* name,
                        const std::function<void(const QByteArray&, double)>& play) -> Take {
            Take t;
            {
                test::Recorder recorder(pulse, Rate,
                                        pulse.folder() + QStringLiteral("/clean-%1.raw").arg(name));
                if (const QString e = recorder.start(); !e.isEmpty()) {
                    fail(e);
                    return t;
                }
                for (int id : ids) {
                    const QByteArray clip = test::bankClip(id);
                    const std::optional<WaveClip> w = parseWave(clip);
                    play(clip,
                         w ? double(w->pcm.size()) / w->channels / (w->bitsPerSample / 8) / w->sampleRate
                           : 1);
                }
                t.aboveDb = test::energyAboveDb(recorder.samples(), Rate, 11200);
            }
            test::Recorder recorder(pulse, Rate, pulse.folder() + QStringLiteral("/tone-%1.raw").arg(name));
            if (const QString e = recorder.start(); !e.isEmpty()) {
                fail(e);
                return t;
            }
            play(tone, 1);
            const QList<qint16> s = test::sounding(recorder.samples());
            const QList<qint16> middle = s.mid(s.size() / 4, s.size() / 2);
            t.imageDb = 20 * std::log10(std::max(test::toneLevel(middle, Rate, 13050), 1e-9) /
                                        std::max(test::toneLevel(middle, Rate, 9000), 1e-9));
            return t;
        };
        const Take ours = [&] {
            PulseSoundOut out;
            return take("output", [&](const QByteArray& clip, double seconds) {
                out.play(clip, false);
                QThread::msleep(ulong(seconds * 1000) + 300);
            });
        }();
        const QString file = pulse.folder() + "/clip.wav";
        const Take anchor = take("paplay", [&](const QByteArray& clip, double) {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(clip) != clip.size())
                return void(fail("no clip file"));
            f.close();
            QProcess paplay;
            paplay.setProcessEnvironment(pulse.env());
            paplay.start(QStandardPaths::findExecutable("paplay"), {"-d", "vsink", file});
            if (!paplay.waitForFinished(60000)) fail("paplay did not end");
            QThread::msleep(300);
        });
        print("sound_clips_energy_above_11k2_db", ours.aboveDb);
        print("sound_paplay_clips_energy_above_11k2_db", anchor.aboveDb);
        print("sound_clips_energy_above_11k2_over_paplay_db", ours.aboveDb - anchor.aboveDb);
        print("sound_tone_9k_image_db", ours.imageDb);
        print("sound_paplay_tone_9k_image_db", anchor.imageDb);
    }

    // On a server whose idle sink suspends, as a desktop's does.
    void first() {
        pulse.stop();
        if (const QString e = pulse.start({"module-suspend-on-idle"}); !e.isEmpty()) return void(fail(e));
        QuietRecorder recorder(Rate);
        if (!recorder.ok) return void(fail("no recording"));
        const QByteArray click = test::bankClip(124);
        auto heard = [&](PulseSoundOut& out) -> std::optional<double> {
            const double at = test::steadyMs();
            out.play(click, false);
            QThread::msleep(1500);
            const std::optional<double> sound = recorder.firstAudibleAfter(at);
            return sound ? std::optional(*sound - at) : std::nullopt;
        };
        QList<double> startUp, afterSilence, running;
        int unheard = 0;
        for (int round = 0; round < 4; ++round) {
            QThread::msleep(10000); // the sink suspends
            PulseSoundOut out;
            for (QList<double>* figure : {&startUp, &afterSilence, &running}) {
                if (figure == &afterSilence) QThread::msleep(10000);
                if (figure == &running) QThread::msleep(200);
                if (auto ms = heard(out))
                    *figure << *ms;
                else
                    ++unheard;
            }
        }
        print("sound_first_after_start_up_median_ms", quantile(startUp, 0.5));
        print("sound_first_after_start_up_max_ms", quantile(startUp, 1));
        print("sound_first_after_silence_median_ms", quantile(afterSilence, 0.5));
        print("sound_first_after_silence_max_ms", quantile(afterSilence, 1));
        print("sound_first_running_anchor_median_ms", quantile(running, 0.5));
        print("sound_first_unheard_plays", unheard);
        pulse.stop();
        if (const QString e = pulse.start(); !e.isEmpty()) fail(e);
    }

    int status = 0;

  private:
    struct Usage {
        double cpuPercent = 0;
        double wakeupsPerSecond = 0;
    };

    // CPU time of the whole process, and its threads' context switches (a sleeping thread that wakes
    // switches once).
    static std::pair<double, long> counters() {
        double cpuS = 0;
        QFile stat("/proc/self/stat");
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (f.size() > 12) cpuS = (f[11].toDouble() + f[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
        }
        long switches = 0;
        for (const QString& t : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(QStringLiteral("/proc/self/task/%1/status").arg(t));
            if (!status.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& l : status.readAll().split('\n'))
                if (l.contains("ctxt_switches")) switches += l.mid(l.indexOf(':') + 1).trimmed().toLong();
        }
        return {cpuS, switches};
    }

    static Usage usageOver(int ms) {
        const auto [cpu0, sw0] = counters();
        const double t0 = test::steadyMs();
        QThread::msleep(ulong(ms));
        const auto [cpu1, sw1] = counters();
        const double s = (test::steadyMs() - t0) / 1000;
        return {100 * (cpu1 - cpu0) / s, double(sw1 - sw0) / s};
    }

    bool fail(const QString& why) {
        std::fprintf(stderr, "bench_sound: %s\n", qPrintable(why));
        status = 1;
        return false;
    }

    test::PrivatePulse pulse;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QStringList what = app.arguments().mid(1);
    if (what.isEmpty()) what = {"latency", "dropouts", "idle", "return", "series", "clean", "first"};
    Bench bench;
    if (!bench.start()) return 1;
    for (const QString& w : what) {
        if (w == "latency")
            bench.latency();
        else if (w.startsWith("dropouts"))
            bench.dropoutRuns(w.contains('=') ? std::max(1, w.section('=', 1).toInt()) : 180);
        else if (w == "idle")
            bench.idle();
        else if (w == "return")
            bench.serverReturn();
        else if (w == "series")
            bench.series();
        else if (w == "clean")
            bench.clean();
        else if (w == "first")
            bench.first();
        else {
            std::fprintf(stderr, "bench_sound: unknown figure %s\n", qPrintable(w));
            return 2;
        }
    }
    return bench.status;
}
