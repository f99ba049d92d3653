// Start-up cost of the game window against an empty Qt window shown the same way.
//   bench_startup game|empty   one run: prints ms from process start to the first painted frame, and RSS
//   bench_startup              runs both modes 10 times each as child processes and prints the medians
//   bench_startup phases       one game run, with the time of each start-up phase
// With VELORA_BENCH_SMAPS set, a single run also lists the resident memory of every mapping on stderr.
// Needs a display (run under xvfb-run).
#include "art/art.h"
#include "game/vel.h"
#include "platform/inisettings.h"
#include "platform/realservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since this process started, from the kernel's record of its start time.
double msSinceProcessStart() {
    QFile f("/proc/self/stat");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double rssMb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Resident kB per mapping (file or [heap]/anonymous), largest first, to see what the start-up keeps.
void printMappings() {
    QFile f("/proc/self/smaps");
    if (!f.open(QIODevice::ReadOnly)) return;
    QHash<QByteArray, qint64> kb;
    QByteArray current;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() >= 5 && w[0].contains('-') && !w[0].endsWith(':'))
            current = w.size() >= 6 ? w[5] : QByteArray("[anon]");
        else if (w.size() >= 2 && w[0] == "Rss:")
            kb[current] += w[1].toLongLong();
    }
    QList<QPair<qint64, QByteArray>> sorted;
    for (auto it = kb.cbegin(); it != kb.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [k, name] : sorted)
        if (k >= 200) std::fprintf(stderr, "%8lld kB %s\n", k, name.constData());
}

struct NullSound : velora::SoundOut {
    bool play(const QByteArray&, bool) override { return false; }
    void stop() override {}
};

int runOnce(const QString& mode, int argc, char** argv) {
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    velora::EventPacer pacer;
    velora::SystemRandom random;
    NullSound sound;
    velora::IniSettings settings("VeloraBench");
    velora::BoxDialogs dialogs;
    velora::ScreenDisplay display;
    velora::DesktopShell shell;
    const velora::Services services{pacer, random, sound, settings, dialogs, display, shell};
    if (mode == "game" || mode == "phases") {
        QElapsedTimer phase;
        phase.start();
        velora::art::load();
        const qint64 artMs = phase.restart();
        auto* vel = new velora::Vel(services);
        const qint64 buildMs = phase.restart();
        window.reset(vel);
        vel->Form_Load();
        if (mode == "phases")
            std::fprintf(stderr, "art_load_ms %lld\nwindow_build_ms %lld\nform_load_ms %lld\n", artMs,
                         buildMs, phase.elapsed());
    } else {
        auto* w = new QMainWindow;
        w->resize(811, 621);
        window.reset(w);
        w->show();
    }
    QTimer::singleShot(0, [&] {
        window->repaint();
        std::printf("%.1f %.1f\n", msSinceProcessStart(), rssMb());
        if (qEnvironmentVariableIsSet("VELORA_BENCH_SMAPS")) printMappings();
        std::fflush(stdout);
        app.exit(0);
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) return runOnce(QString::fromLatin1(argv[1]), argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList modes{"empty", "game"};
    QList<QList<double>> ms(modes.size()), mb(modes.size());
    // The modes take turns, so a change in the machine's load falls on both alike.
    for (int i = 0; i < 10; ++i)
        for (int m = 0; m < modes.size(); ++m) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {modes[m]});
            p.waitForFinished(30000);
            const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
            if (v.size() == 2) {
                ms[m] << v[0].toDouble();
                mb[m] << v[1].toDouble();
            }
        }
    for (int m = 0; m < modes.size(); ++m) {
        if (ms[m].isEmpty()) return 1;
        std::sort(ms[m].begin(), ms[m].end());
        std::sort(mb[m].begin(), mb[m].end());
        std::printf("%s_startup_ms %.1f\n%s_rss_mb %.1f\n", qPrintable(modes[m]), ms[m][ms[m].size() / 2],
                    qPrintable(modes[m]), mb[m][mb[m].size() / 2]);
    }
    return 0;
}
