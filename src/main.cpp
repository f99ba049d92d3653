/*
 * Builds the Qt application, the services and the game window, then runs the event loop. Signals
 * and the session manager's commit request end in the same unattended close request on that
 * window. A failed or already closed start-up returns the window's exit status without entering
 * the loop.
 */
#include "art/art.h"
#include "game/vel.h"
#include "platform/inisettings.h"
#include "platform/pulsesoundout.h"
#include "platform/realservices.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe calls such as write() may run here, so one byte wakes the notifier and
// the event loop does the rest.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM, SIGINT and SIGHUP become close requests of the game window, handled on the UI thread.
void routeSignalsTo(velora::Vel& vel) {
    // Without the pair no handler is installed, and the signals keep their previous disposition.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &vel);
    QObject::connect(notifier, &QSocketNotifier::activated, &vel, [&vel] {
        // Signals that arrive close together share one read: three pending bytes give one close
        // request.
        char buf[16];
        [[maybe_unused]] auto n = ::read(signalPipe[0], buf, sizeof buf);
        vel.requestClose(velora::Vel::CloseCause::Unattended);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_Use96Dpi, false);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velora");
    QApplication::setOrganizationName("Velora");
    QApplication::setQuitOnLastWindowClosed(false);

    velora::art::load();

    velora::EventPacer pacer;
    velora::SystemRandom random;
    velora::PulseSoundOut sound;
    velora::IniSettings settings;
    velora::BoxDialogs dialogs;
    velora::ScreenDisplay display;
    velora::DesktopShell shell;
    const velora::Services services{pacer, random, sound, settings, dialogs, display, shell};

    // Declared after the services, so it is destroyed before them.
    velora::Vel vel(services);
    routeSignalsTo(vel);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &vel,
                     [&vel](QSessionManager&) { vel.requestClose(velora::Vel::CloseCause::Unattended); });
    // A close during start-up's own boxes has already run (or skipped) the closing steps.
    if (!vel.Form_Load() || vel.isUnloaded()) return vel.exitStatus();
    return app.exec();
}
