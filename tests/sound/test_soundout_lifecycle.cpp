// The real sound output's life beside a real sound server: made and destroyed at any point of its
// connection, it leaves no descriptor, thread or memory behind; and a server that cannot be reached is asked
// for at most once per retry, however often the game plays.
#include "livesound.h"
#include "platform/pulsesoundout.h"
#include "watchdog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <malloc.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace velora;

namespace {

struct Resources {
    int descriptors = 0;
    int threads = 0;
    qint64 sharedBytes = 0; // mapped shared memory of the sound library's pools
    qint64 heapBytes = 0; // in use on the heap; not counted under the address sanitizer, which keeps its own

    static Resources now() {
        Resources r;
        r.descriptors = int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
        r.threads = int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        QFile maps("/proc/self/maps");
        if (maps.open(QIODevice::ReadOnly))
            for (const QByteArray& line : maps.readAll().split('\n'))
                if (line.contains("memfd:pulseaudio") || line.contains("pulse-shm")) {
                    const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
                    r.sharedBytes +=
                        range.value(1).toLongLong(nullptr, 16) - range.value(0).toLongLong(nullptr, 16);
                }
#ifndef __SANITIZE_ADDRESS__
        const struct mallinfo2 m = mallinfo2();
        r.heapBytes = qint64(m.uordblks + m.hblkhd);
#endif
        return r;
    }

    QString describe() const {
        return QStringLiteral("%1 descriptors, %2 threads, %3 KiB shared, %4 KiB heap")
            .arg(descriptors)
            .arg(threads)
            .arg(sharedBytes / 1024)
            .arg(heapBytes / 1024);
    }
};

// Where the output is destroyed.
enum class Point { AtOnce, Connecting, Connected, Corked, ServerStopped };

// A socket that takes every connection and drops it at once, as a server that refuses the game would: it
// counts the attempts.
class Refuser {
  public:
    explicit Refuser(const QString& path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(),
                    std::min<size_t>(size_t(p.size()), sizeof addr.sun_path - 1));
        ::unlink(p.constData());
        listening = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                    ::listen(fd, 16) == 0;
        if (listening) taker = std::thread([this] { take(); });
    }
    ~Refuser() {
        running = false;
        if (taker.joinable()) taker.join();
        if (fd >= 0) ::close(fd);
    }
    Refuser(const Refuser&) = delete;
    Refuser& operator=(const Refuser&) = delete;
    bool listening = false;
    std::atomic<int> attempts{0};

  private:
    void take() {
        while (running) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) continue;
            ++attempts;
            ::close(c);
        }
    }
    int fd = -1;
    std::atomic<bool> running{true};
    std::thread taker;
};

} // namespace

Q_DECLARE_METATYPE(Point)

class TestSoundOutLifecycle : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void destroyingLeavesNothingBehind_data();
    void destroyingLeavesNothingBehind();
    void unreachableServerIsAskedOncePerRetry();

  private:
    // One output's life, destroyed at `point`; `cycle` varies where within the point it falls.
    void live(Point point, int cycle);
    test::PrivatePulse pulse;
    const QByteArray click = test::bankClip(124);
};

void TestSoundOutLifecycle::initTestCase() {
    const QString error = pulse.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestSoundOutLifecycle::cleanupTestCase() {
    pulse.stop();
}

void TestSoundOutLifecycle::live(Point point, int cycle) {
    PulseSoundOut out;
    out.play(click, false);
    switch (point) {
    case Point::AtOnce:
        break;
    case Point::Connecting:
        // The handshake takes a millisecond or two here: the cycles sweep across it in small steps.
        QThread::usleep(ulong(cycle * 13 % 3000));
        break;
    case Point::Connected:
        pulse.awaitStream(3000);
        break;
    case Point::Corked:
        out.stop();
        pulse.awaitStream(5000, true);
        break;
    case Point::ServerStopped:
        QThread::msleep(20);
        break;
    }
}

void TestSoundOutLifecycle::destroyingLeavesNothingBehind_data() {
    QTest::addColumn<Point>("point");
    QTest::addColumn<int>("cycles");
    QTest::newRow("at once") << Point::AtOnce << 300;
    QTest::newRow("while connecting") << Point::Connecting << 800;
    QTest::newRow("just connected") << Point::Connected << 40;
    QTest::newRow("corked") << Point::Corked << 6;
    QTest::newRow("with the server stopped") << Point::ServerStopped << 8;
}

void TestSoundOutLifecycle::destroyingLeavesNothingBehind() {
    QFETCH(Point, point);
    QFETCH(int, cycles);
    const bool stopped = point == Point::ServerStopped;
    if (stopped) QVERIFY(pulse.signal(SIGSTOP));
    // Whatever the first lives of an output set up once for the whole process is there before the count.
    for (int i = 0; i < 3; ++i)
        live(point, i);
    const Resources before = Resources::now();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < cycles; ++i)
        live(point, i);
    if (stopped) QVERIFY(pulse.signal(SIGCONT));
    const Resources after = Resources::now();
    const QString seen = QStringLiteral("after %1 outputs (%2 ms): %3; before: %4")
                             .arg(cycles)
                             .arg(clock.elapsed())
                             .arg(after.describe(), before.describe());
    QVERIFY2(after.descriptors == before.descriptors, qPrintable(seen));
    QVERIFY2(after.threads == before.threads, qPrintable(seen));
    QVERIFY2(after.sharedBytes == before.sharedBytes, qPrintable(seen));
    // Room for the allocator's own bookkeeping, far less than what one lost connection holds.
    QVERIFY2(after.heapBytes - before.heapBytes < 256 * 1024, qPrintable(seen));
}

void TestSoundOutLifecycle::unreachableServerIsAskedOncePerRetry() {
    // Plays every 20 ms for 5 s at a server that drops every connection: the output tries again every
    // 2 s, not at every play.
    Refuser refuser(pulse.folder() + "/refuser");
    QVERIFY(refuser.listening);
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + pulse.folder() + "/refuser"));
    int attempts = 0;
    {
        PulseSoundOut out;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            out.play(click, false);
            QThread::msleep(20);
        }
        attempts = refuser.attempts;
    }
    qputenv("PULSE_SERVER", server);
    QVERIFY2(attempts >= 2 && attempts <= 3,
             qPrintable(QStringLiteral("%1 connections in 5 s").arg(attempts)));
}

VELORA_TEST_MAIN(TestSoundOutLifecycle)
#include "test_soundout_lifecycle.moc"
