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
#include <csignal>
#include <numeric>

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
    env.remove("PULSE_SINK");
    return env;
}

QString PrivatePulse::socket() const {
    return dir.filePath("run/pulse/native");
}

QString PrivatePulse::start() {
    const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
        return "pulseaudio and parec are needed: install the packages pulseaudio and pulseaudio-utils";
    if (!dir.isValid() || !QDir(dir.path()).mkpath("run") || !QDir(dir.path()).mkpath("home"))
        return "no temporary folder";
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(socket());

    // The server runs as our child (not daemonised) so that we can end exactly it; should this process die
    // first, the server leaves by itself once idle.
    server.setProcessEnvironment(env());
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(pulseaudio, {"-n", "--daemonize=no", "--exit-idle-time=20", "--log-target=stderr",
                              "--load=module-null-sink sink_name=vsink rate=44100",
                              "--load=module-native-protocol-unix auth-anonymous=1"});
    if (!server.waitForStarted(5000)) return server.errorString();
    QDeadlineTimer ready(15000);
    while (!QFileInfo::exists(socket()) && !ready.hasExpired() && server.state() == QProcess::Running)
        server.waitForReadyRead(50);
    if (!QFileInfo::exists(socket())) return QString::fromLocal8Bit(server.readAll());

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
    return server.state() == QProcess::Running && ::kill(pid_t(server.processId()), sig) == 0;
}

std::optional<bool> PrivatePulse::streamCorked() const {
    QProcess pactl;
    QProcessEnvironment e = env();
    e.insert("LC_ALL", "C");
    pactl.setProcessEnvironment(e);
    pactl.start(QStandardPaths::findExecutable("pactl"), {"list", "sink-inputs"});
    if (!pactl.waitForFinished(5000)) return std::nullopt;
    const QString mine =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    // One block per stream, each from its "Sink Input #" line.
    for (const QString& block : QString::fromUtf8(pactl.readAllStandardOutput()).split("Sink Input #")) {
        if (!block.contains(mine)) continue;
        if (block.contains("Corked: yes")) return true;
        if (block.contains("Corked: no")) return false;
    }
    return std::nullopt;
}

void PrivatePulse::stop() {
    if (server.state() == QProcess::NotRunning) return;
    server.terminate();
    if (!server.waitForFinished(5000)) kill();
}

Recorder::Recorder(const PrivatePulse& pulse, int rate, const QString& file)
    : rate(rate), pulse(pulse), file(file) {}

Recorder::~Recorder() {
    polling = false;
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
                  QStringLiteral("--rate=%1").arg(rate), "--latency-msec=5"});
    if (!parec->waitForStarted(5000)) return parec->errorString();
    polling = true;
    poller = std::thread([this] { poll(); });
    // The monitor delivers silence from the start, so a growing file means the recording runs.
    QDeadlineTimer ready(10000);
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
        const double now = steadyMs();
        if (size != last) {
            last = size;
            std::lock_guard lock(mutex);
            anchors.emplace_back(now, now - double(size / 2) * 1000.0 / rate);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

double Recorder::timeOf(qsizetype i) const {
    std::lock_guard lock(mutex);
    double anchor = 1e300;
    for (auto it = anchors.rbegin(); it != anchors.rend() && it->first >= anchors.back().first - 1000; ++it)
        anchor = std::min(anchor, it->second);
    return anchor + double(i) * 1000.0 / rate;
}

QList<qint16> Recorder::samples(int settleMs) {
    QThread::msleep(settleMs);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray raw = f.readAll();
    QList<qint16> s(raw.size() / 2);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = qFromLittleEndian<qint16>(raw.constData() + 2 * i);
    return s;
}

QList<qsizetype> onsets(const QList<qint16>& s, int rate, double floor, int gapMs) {
    const qsizetype window = rate / 200;
    QList<double> level;
    for (qsizetype w = 0; w + window <= s.size(); w += window) {
        double sum = 0;
        for (qsizetype i = w; i < w + window; ++i)
            sum += double(s[i]) * s[i];
        level.append(std::sqrt(sum / double(window)));
    }
    QList<qsizetype> found;
    qsizetype lastWindow = -1000000;
    const qsizetype gap = gapMs / 5;
    for (qsizetype w = 4; w < level.size(); ++w) {
        const double before = std::accumulate(level.begin() + (w - 4), level.begin() + w, 0.0) / 4;
        if (level[w] > floor && level[w] > 3 * before && w - lastWindow >= gap) {
            found.append(w * window);
            lastWindow = w;
        }
    }
    return found;
}

LiveGame::LiveGame(SoundOut& out, RandomSource& random) {
    const QMap<QString, QString> seat{
        {"soundonoff", "-1"}, {"reelspeed", "1"}, {"bank", "1000"}, {"currentplayer", "Live"}};
    for (auto it = seat.begin(); it != seat.end(); ++it)
        fakes.settings.values.insert(MemorySettings::path("velplay", "player1", it.key()), it.value());
    art::load();
    vel = std::make_unique<Vel>(
        Services{pacer, random, out, fakes.settings, fakes.dialogs, fakes.display, fakes.shell});
}

} // namespace velora::test
