// The real sound output through a real sound server: a private PulseAudio server with a null sink, whose
// monitor is recorded with parec. This test runs in real time by nature: it has to show that playback goes on
// while the calling thread sleeps, which is what the game's UI thread does during reel frames.
#include "platform/qtsoundout.h"
#include "watchdog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <cmath>
#include <memory>

using namespace velora;

namespace {

constexpr int RecordRate = 8000;
constexpr int WindowMs = 50;

QByteArray resource(int id) {
    QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1").arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSoundOutLive : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void playsOnWhileTheCallerSleeps();
    void loopsUntilTheNextClip();
    void nextClipCutsOffThePlayingOne();
    void stopSilencesTheLoop();

  private:
    // Waits for recording to be under way, so that nothing played afterwards is missed.
    void startRecording();
    // Milliseconds of sound in the recording so far (50 ms windows louder than the null sink's silence).
    int soundMs();
    QByteArray recording();
    QProcessEnvironment pulseEnv() const;

    QTemporaryDir dir;
    QString pulseaudio, parec;
    QProcess server;
    std::unique_ptr<QProcess> recorder;
    QString recordFile;
};

QProcessEnvironment TestSoundOutLive::pulseEnv() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("HOME", dir.filePath("home"));
    env.insert("PULSE_SERVER", "unix:" + dir.filePath("run/pulse/native"));
    env.remove("PULSE_SINK");
    return env;
}

void TestSoundOutLive::initTestCase() {
    pulseaudio = QStandardPaths::findExecutable("pulseaudio");
    parec = QStandardPaths::findExecutable("parec");
    QVERIFY2(!pulseaudio.isEmpty() && !parec.isEmpty(),
             "pulseaudio and parec are needed: install the packages pulseaudio and pulseaudio-utils");
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("run") && QDir(dir.path()).mkpath("home"));
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The server runs as our child (not daemonised) so that we can end exactly it; should this process die
    // first, the server leaves by itself once idle.
    server.setProcessEnvironment(pulseEnv());
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(pulseaudio, {"-n", "--daemonize=no", "--exit-idle-time=20", "--log-target=stderr",
                              "--load=module-null-sink sink_name=vsink rate=44100",
                              "--load=module-native-protocol-unix auth-anonymous=1"});
    QVERIFY2(server.waitForStarted(5000), qPrintable(server.errorString()));
    const QString socket = dir.filePath("run/pulse/native");
    QDeadlineTimer ready(15000);
    while (!QFileInfo::exists(socket) && !ready.hasExpired() && server.state() == QProcess::Running)
        server.waitForReadyRead(50);
    QVERIFY2(QFileInfo::exists(socket), server.readAll().constData());

    // QtSoundOut connects on its first play, in this process: point it at the private server.
    const QProcessEnvironment env = pulseEnv();
    for (const char* name : {"XDG_RUNTIME_DIR", "HOME", "PULSE_SERVER"})
        qputenv(name, env.value(name).toLocal8Bit());
    qunsetenv("PULSE_SINK");
}

void TestSoundOutLive::cleanupTestCase() {
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(2000);
        }
    }
}

void TestSoundOutLive::init() {
    recordFile = dir.filePath(QStringLiteral("take-%1.raw").arg(QTest::currentTestFunction()));
    startRecording();
}

void TestSoundOutLive::cleanup() {
    if (recorder) {
        recorder->terminate();
        if (!recorder->waitForFinished(3000)) recorder->kill();
        recorder->waitForFinished(2000);
        recorder.reset();
    }
}

void TestSoundOutLive::startRecording() {
    recorder = std::make_unique<QProcess>();
    recorder->setProcessEnvironment(pulseEnv());
    recorder->setStandardOutputFile(recordFile);
    recorder->start(parec, {"-d", "vsink.monitor", "--raw", "--format=s16le", "--channels=1",
                            QStringLiteral("--rate=%1").arg(RecordRate), "--latency-msec=20"});
    QVERIFY2(recorder->waitForStarted(5000), qPrintable(recorder->errorString()));
    // The monitor delivers silence from the start, so a growing file means the recording runs.
    QDeadlineTimer ready(10000);
    while (QFileInfo(recordFile).size() < RecordRate / 10 && !ready.hasExpired() &&
           recorder->state() == QProcess::Running)
        QThread::msleep(20);
    QVERIFY2(QFileInfo(recordFile).size() >= RecordRate / 10, recorder->readAllStandardError().constData());
}

QByteArray TestSoundOutLive::recording() {
    // Let what is still in the server's buffers reach the file.
    QThread::msleep(300);
    QFile f(recordFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int TestSoundOutLive::soundMs() {
    const QByteArray raw = recording();
    const qsizetype window = RecordRate * WindowMs / 1000;
    const qsizetype samples = raw.size() / 2;
    int loud = 0;
    for (qsizetype w = 0; w + window <= samples; w += window) {
        double sum = 0;
        for (qsizetype i = w; i < w + window; ++i) {
            const double v = qFromLittleEndian<qint16>(raw.constData() + 2 * i);
            sum += v * v;
        }
        if (std::sqrt(sum / double(window)) > 100) ++loud;
    }
    return loud * WindowMs;
}

void TestSoundOutLive::playsOnWhileTheCallerSleeps() {
    {
        QtSoundOut out;
        QVERIFY(out.play(resource(117), true));
        QThread::msleep(1500);
        // Destroyed while the music loops: it falls silent and its thread ends.
    }
    const int ms = soundMs();
    QVERIFY2(ms >= 1100, qPrintable(QStringLiteral("%1 ms of sound").arg(ms)));
    QVERIFY2(ms <= 2200, qPrintable(QStringLiteral("%1 ms of sound: it went on after the end").arg(ms)));
}

void TestSoundOutLive::loopsUntilTheNextClip() {
    // The "not enough credit" clip is 0.51 s of steady tone: looped for 1.5 s it sounds for well over that.
    QtSoundOut out;
    QVERIFY(out.play(resource(125), true));
    QThread::msleep(1500);
    QVERIFY(out.play(resource(124), false));
    QThread::msleep(500);
    const int ms = soundMs();
    QVERIFY2(ms >= 1000, qPrintable(QStringLiteral("%1 ms of sound").arg(ms)));
    QVERIFY2(ms <= 2000, qPrintable(QStringLiteral("%1 ms of sound: the loop went on").arg(ms)));
}

void TestSoundOutLive::nextClipCutsOffThePlayingOne() {
    // The biggest fanfare runs 14.5 s; the click that follows it after 0.4 s ends everything within moments.
    QtSoundOut out;
    QVERIFY(out.play(resource(115), false));
    QThread::msleep(400);
    QVERIFY(out.play(resource(124), false));
    QThread::msleep(1200);
    const int ms = soundMs();
    QVERIFY2(ms > 0, "nothing was heard");
    QVERIFY2(ms <= 900, qPrintable(QStringLiteral("%1 ms of sound: the fanfare went on").arg(ms)));
}

void TestSoundOutLive::stopSilencesTheLoop() {
    QtSoundOut out;
    QVERIFY(out.play(resource(117), true));
    QThread::msleep(300);
    out.stop();
    QThread::msleep(1000);
    const int ms = soundMs();
    QVERIFY2(ms > 0, "nothing was heard");
    QVERIFY2(ms <= 800, qPrintable(QStringLiteral("%1 ms of sound after stop").arg(ms)));
}

VELORA_TEST_MAIN(TestSoundOutLive)
#include "test_soundout_live.moc"
