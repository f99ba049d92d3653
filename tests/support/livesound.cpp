/*
 * Runs a throwaway PulseAudio server, records the monitor of its null sink to a raw file, and
 * measures the samples. PrivatePulse has to be started first, because the recording connects
 * through its environment and to its sink. While parec writes the file, a polling thread notes how
 * it grows; those notes, shared under a mutex, turn a sample index into a time on the steady
 * clock. The free functions work on plain sample lists, finding starts, tone levels and
 * high-frequency energy.
 */
#include "livesound.h"

#include "art/art.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <csignal>
#include <cstring>
#include <numbers>
#include <numeric>
#include <vector>

namespace velora::test {

double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

PrivatePulse::PrivatePulse() = default;

PrivatePulse::~PrivatePulse() {
    stop();
}

QProcessEnvironment PrivatePulse::env() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("HOME", dir.filePath("home"));
    env.insert("PULSE_SERVER", "unix:" + socket());
    // An inherited sink choice would name a sink this server does not have.
    env.remove("PULSE_SINK");
    return env;
}

QString PrivatePulse::socket() const {
    return dir.filePath("run/pulse/native");
}

QString PrivatePulse::start(const QStringList& modules) {
    const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
        return "pulseaudio and parec are needed: install the packages pulseaudio and pulseaudio-utils";
    if (!dir.isValid() || !QDir(dir.path()).mkpath("run") || !QDir(dir.path()).mkpath("home"))
        return "no temporary folder";
    // The XDG rules require a runtime folder that only its owner can enter, while mkpath leaves
    // the mode to the umask.
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A killed server leaves its socket behind, and the wait below takes the socket's existence as
    // the sign of readiness.
    QFile::remove(socket());

    // The server runs as our child (not daemonised) so that we can end exactly it; should this process die
    // first, the server leaves by itself once idle.
    server.setProcessEnvironment(env());
    server.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{"-n", "--daemonize=no", "--exit-idle-time=20", "--log-target=stderr",
                     "--load=module-null-sink sink_name=vsink rate=44100"};
    for (const QString& m : modules)
        args << "--load=" + m;
    // Loaded after the sinks and the extra modules, so those are in place by the time the socket
    // appears. The second module is what pacmd talks to.
    args << "--load=module-native-protocol-unix auth-anonymous=1"
         << "--load=module-cli-protocol-unix";
    server.start(pulseaudio, args);
    if (!server.waitForStarted(5000)) return server.errorString();
    QDeadlineTimer ready(15000);
    // Waiting for output doubles as the pause between checks. The loop also ends when the server
    // dies, and its merged log then becomes the error text.
    while (!QFileInfo::exists(socket()) && !ready.hasExpired() && server.state() == QProcess::Running)
        server.waitForReadyRead(50);
    if (!QFileInfo::exists(socket())) return QString::fromLocal8Bit(server.readAll());

    // Changed only once the server is up, so a failed start leaves this process's own environment
    // as it was.
    const QProcessEnvironment e = env();
    for (const char* name : {"XDG_RUNTIME_DIR", "HOME", "PULSE_SERVER"})
        qputenv(name, e.value(name).toLocal8Bit());
    qunsetenv("PULSE_SINK");
    return {};
}

void PrivatePulse::kill() {
    if (server.state() == QProcess::NotRunning) return;
    server.kill();
    server.waitForFinished(3000);
}

bool PrivatePulse::signal(int sig) {
    // The leading colons reach the system call, which the member function kill would otherwise
    // hide.
    return server.state() == QProcess::Running && ::kill(pid_t(server.processId()), sig) == 0;
}

std::optional<QString> PrivatePulse::control(const char* program, const QStringList& args) const {
    QProcess p;
    QProcessEnvironment e = env();
    // Callers search the output for English text such as "Corked: yes", so the locale is fixed.
    e.insert("LC_ALL", "C");
    p.setProcessEnvironment(e);
    p.start(QStandardPaths::findExecutable(program), args);
    // The time limit also covers a server halted by SIGSTOP, which would leave the tool waiting
    // for a reply.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList PrivatePulse::ownStreams() const {
    const std::optional<QString> list = control("pactl", {"list", "sink-inputs"});
    if (!list) return {};
    // The closing quote matters: without it, process 12 would also match the streams of process
    // 123.
    const QString mine =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    // One block per stream, each from its "Sink Input #" line.
    QStringList own;
    // Each piece after the first begins with the stream's index, which endStreams relies on. Text
    // before the first header carries no process id and drops out.
    for (const QString& block : list->split("Sink Input #"))
        if (block.contains(mine)) own << block;
    return own;
}

std::optional<bool> PrivatePulse::streamCorked() const {
    for (const QString& block : ownStreams()) {
        if (block.contains("Corked: yes")) return true;
        if (block.contains("Corked: no")) return false;
    }
    return std::nullopt;
}

bool PrivatePulse::awaitStream(int limitMs, std::optional<bool> corked) const {
    QDeadlineTimer limit(limitMs);
    for (;;) {
        const std::optional<bool> now = streamCorked();
        // Without a wanted state any stream will do. The check comes before the time limit, so a
        // limit of 0 still looks once; as each look runs pactl, the wait can overrun the limit.
        if (now && (!corked || now == corked)) return true;
        if (limit.hasExpired()) return false;
        QThread::msleep(10);
    }
}

bool PrivatePulse::endStreams() const {
    const QStringList own = ownStreams();
    for (const QString& block : own)
        if (!control("pacmd", {"kill-sink-input", block.section('\n', 0, 0).trimmed()})) return false;
    return !own.isEmpty();
}

void PrivatePulse::stop() {
    if (server.state() == QProcess::NotRunning) return;
    server.terminate();
    // SIGTERM lets the server shut down in order; kill() is the fallback when it has not gone
    // after five seconds.
    if (!server.waitForFinished(5000)) kill();
}

Recorder::Recorder(const PrivatePulse& pulse, int rate, const QString& file, int latencyMs)
    : rate(rate), pulse(pulse), file(file), latencyMs(latencyMs) {}

Recorder::~Recorder() {
    polling = false;
    // The thread uses the mutex and the anchors, so it must end before the members are destroyed;
    // destroying a joinable std::thread would also terminate the program.
    if (poller.joinable()) poller.join();
    if (parec) {
        parec->terminate();
        if (!parec->waitForFinished(3000)) parec->kill();
        parec->waitForFinished(2000);
    }
}

QString Recorder::start() {
    parec = std::make_unique<QProcess>();
    parec->setProcessEnvironment(pulse.env());
    parec->setStandardOutputFile(file);
    parec->start(QStandardPaths::findExecutable("parec"),
                 {"-d", "vsink.monitor", "--raw", "--format=s16le", "--channels=1",
                  QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--latency-msec=%1").arg(latencyMs)});
    if (!parec->waitForStarted(5000)) return parec->errorString();
    // Set before the thread starts, or its loop could see false and end at once.
    polling = true;
    poller = std::thread([this] { poll(); });
    // The monitor delivers silence from the start, so a growing file means the recording runs.
    QDeadlineTimer ready(10000);
    // The size is in bytes, two a sample, so rate / 5 is 100 ms: at 44100 that is 8820 bytes, or
    // 4410 samples.
    while (QFileInfo(file).size() < rate / 5 && !ready.hasExpired() && parec->state() == QProcess::Running)
        QThread::msleep(20);
    if (QFileInfo(file).size() < rate / 5) return QString::fromLocal8Bit(parec->readAllStandardError());
    return {};
}

// Samples reach the file in bursts. Right after a burst, the time less the duration of everything recorded is
// closest to when sample 0 would have arrived at the present pace; no poll can see it earlier than that, so
// the least recent such value is the best estimate.
void Recorder::poll() {
    qint64 last = -1;
    while (polling) {
        const qint64 size = QFileInfo(file).size();
        // Read after the size, so a delay between the two can only make the estimate later, which
        // the minimum in timeOf discards.
        const double now = steadyMs();
        if (size != last) {
            last = size;
            std::lock_guard lock(mutex);
            // At a rate of 44100, a file of 88200 bytes holds 1000 ms; seen at 5000, it puts
            // sample 0 at 4000.
            anchors.emplace_back(now, now - double(size / 2) * 1000.0 / rate);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

double Recorder::timeOf(qsizetype i) const {
    std::lock_guard lock(mutex);
    double anchor = 1e300;
    // Goes back from the newest note and stops at those over a second older than it, so the
    // estimate follows the present pace. With no notes the loop ends before back() is reached, and
    // the result is an absurdly late time.
    for (auto it = anchors.rbegin(); it != anchors.rend() && it->first >= anchors.back().first - 1000; ++it)
        anchor = std::min(anchor, it->second);
    return anchor + double(i) * 1000.0 / rate;
}

QList<qint16> Recorder::samples(int settleMs) {
    QThread::msleep(settleMs);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray raw = f.readAll();
    // Halving drops an odd last byte, left when the file is read in the middle of a sample.
    QList<qint16> s(raw.size() / 2);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = qFromLittleEndian<qint16>(raw.constData() + 2 * i);
    return s;
}

QList<qsizetype> onsets(const QList<qint16>& s, int rate, double floor, int gapMs) {
    // 5 ms rounded down to whole samples: 220 at a rate of 44100.
    const qsizetype window = rate / 200;
    QList<double> level;
    for (qsizetype w = 0; w + window <= s.size(); w += window) {
        double sum = 0;
        for (qsizetype i = w; i < w + window; ++i)
            sum += double(s[i]) * s[i];
        level.append(std::sqrt(sum / double(window)));
    }
    QList<qsizetype> found;
    // Far enough back that the gap rule cannot suppress the first sound.
    qsizetype lastWindow = -1000000;
    const qsizetype gap = gapMs / 5;
    // Starts at 4 because the comparison needs four earlier windows; a sound within the first 20
    // ms is therefore not reported.
    for (qsizetype w = 4; w < level.size(); ++w) {
        const double before = std::accumulate(level.begin() + (w - 4), level.begin() + w, 0.0) / 4;
        // With a floor of 300 and an average of 200 before, a level of 500 is no start, as it must
        // exceed 600. The default gap of 60 ms is 12 windows.
        if (level[w] > floor && level[w] > 3 * before && w - lastWindow >= gap) {
            found.append(w * window);
            lastWindow = w;
        }
    }
    return found;
}

QByteArray bankClip(int id) {
    QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1").arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray waveFile(const QList<qint16>& s, int rate) {
    QByteArray w(44 + 2 * s.size(), Qt::Uninitialized);
    char* d = w.data();
    std::memcpy(d, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 100 samples make a file of 244 bytes, with
    // 236 here and 200 in the data chunk.
    qToLittleEndian<quint32>(quint32(36 + 2 * s.size()), d + 4);
    std::memcpy(d + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, d + 16);
    qToLittleEndian<quint16>(1, d + 20); // PCM
    qToLittleEndian<quint16>(1, d + 22); // mono
    qToLittleEndian<quint32>(quint32(rate), d + 24);
    qToLittleEndian<quint32>(quint32(2 * rate), d + 28);
    qToLittleEndian<quint16>(2, d + 32);
    qToLittleEndian<quint16>(16, d + 34);
    std::memcpy(d + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(2 * s.size()), d + 40);
    for (qsizetype i = 0; i < s.size(); ++i)
        qToLittleEndian<qint16>(s[i], d + 44 + 2 * i);
    return w;
}

double toneLevel(const QList<qint16>& s, int rate, double hz) {
    // Goertzel's recurrence over the windowed samples.
    const double w = 2 * std::numbers::pi * hz / rate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0, windowSum = 0;
    const auto n = double(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / n);
        windowSum += hann;
        const double s0 = hann * s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // A sine of amplitude A yields a magnitude of about A times half the window's sum, so this
    // scaling gives A back. Rounding can push the power just below zero, hence the clamp; an empty
    // list gives 0.
    return windowSum > 0 ? 2 * std::sqrt(std::max(0.0, power)) / windowSum : 0;
}

namespace {

// Transforms in place by the radix-2 method, so the length must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting as i does but from the top bit
    // down. For 8 elements, 1 (001) changes places with 4 (100); the i < j test keeps a pair from
    // being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of length len, until a single one
    // spans the array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

} // namespace

double energyAboveDb(const QList<qint16>& s, int rate, double hz) {
    // Hann-windowed frames, half overlapping, so that every sample counts alike.
    constexpr size_t N = 4096;
    // The first bin at or above hz: for 10000 Hz at a rate of 44100, 928.8 rounds up to 929.
    const auto from = size_t(std::ceil(hz * N / rate));
    double above = 0, all = 0;
    std::vector<std::complex<double>> a(N);
    // Only whole frames count: a shorter tail is left out, and fewer than 4096 samples give the
    // -300 result.
    for (qsizetype start = 0; start + qsizetype(N) <= s.size(); start += N / 2) {
        for (size_t i = 0; i < N; ++i)
            a[i] = s[start + qsizetype(i)] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / N));
        fft(a);
        // Bin 0 is the constant offset, not sound, and for real input the upper half only mirrors
        // the lower.
        for (size_t k = 1; k < N / 2; ++k) {
            const double e = std::norm(a[k]);
            all += e;
            if (k >= from) above += e;
        }
    }
    // A tenth of the energy above hz gives -10. The fixed -300 stands for none, where the
    // logarithm would have no finite value.
    return all > 0 && above > 0 ? 10 * std::log10(above / all) : -300;
}

QList<qint16> sounding(const QList<qint16>& s, int floor) {
    const auto loud = [&](qint16 v) { return std::abs(int(v)) > floor; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return {};
    // base() of the reverse iterator points one past the last loud sample, which is the end the
    // half-open range needs. Quiet samples in between stay.
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    return QList<qint16>(first, last);
}

LiveGame::LiveGame(SoundOut& out, RandomSource& random) {
    const QMap<QString, QString> seat{
        {"soundonoff", "-1"}, {"reelspeed", "1"}, {"bank", "1000"}, {"currentplayer", "Live"}};
    // Stored directly rather than through write(), so the logs of writes and pending flushes start
    // empty.
    for (auto it = seat.begin(); it != seat.end(); ++it)
        fakes.settings.values.insert(MemorySettings::path("velplay", "player1", it.key()), it.value());
    art::load();
    // Uses the real pacer in place of the one in fakes, so time passes for real. Form_Load is not
    // called here.
    vel = std::make_unique<Vel>(
        Services{pacer, random, out, fakes.settings, fakes.dialogs, fakes.display, fakes.shell});
}

} // namespace velora::test
