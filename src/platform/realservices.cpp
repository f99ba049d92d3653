#include "platform/realservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace velora {

EventPacer::EventPacer() {
    clock.start();
}

void EventPacer::yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventPacer::yieldWaiting(int maxMs) {
    // Wakes after maxMs at the latest; processes whatever arrives before.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventPacer::sleepMs(int ms) {
    // The game blocks here between reel frames; paint what changed first so each frame reaches the screen.
    // Only the pending update requests are delivered: they paint and flush the changed areas, and nothing
    // else (no input, no timer) runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (ms > 0) QThread::msleep(ulong(ms));
}

SystemRandom::SystemRandom() {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    engine.seed(seq);
}

double SystemRandom::fraction() {
    return double(engine() >> 11) * 0x1.0p-53;
}

IniSettings::IniSettings(QString organization, QString folder)
    : org(std::move(organization)), folder(std::move(folder)) {}

IniSettings::~IniSettings() {
    for (QSettings* s : stores) {
        s->sync();
        delete s;
    }
}

QSettings& IniSettings::store(const QString& app) {
    auto it = stores.find(app);
    if (it == stores.end()) {
        auto* s = folder.isEmpty() ? new QSettings(QSettings::IniFormat, QSettings::UserScope, org, app)
                                   : new QSettings(folder + "/" + org + "/" + app + ".ini", QSettings::IniFormat);
        s->setFallbacksEnabled(false);
        it = stores.insert(app, s);
    }
    return **it;
}

QString IniSettings::read(const QString& app, const QString& section, const QString& key) {
    QSettings& s = store(app);
    const QVariant v = s.value(section + "/" + key);
    return v.typeId() == QMetaType::QString || v.canConvert<QString>() ? v.toString() : QString();
}

bool IniSettings::write(const QString& app, const QString& section, const QString& key,
                        const QString& value) {
    QSettings& s = store(app);
    if (!s.isWritable()) return false;
    s.setValue(section + "/" + key, value);
    return true;
}

bool IniSettings::flush(const QString& app) {
    QSettings& s = store(app);
    s.sync();
    return s.status() == QSettings::NoError;
}

namespace {
// The box lives on the heap, never on the stack of a window: a parent deleted while the box's own loop runs
// takes the box with it, and the guard sees that.
int runBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QPointer<QMessageBox> box = new QMessageBox(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) box->setDefaultButton(defaultButton);
    const int answer = box->exec();
    delete box.data();
    return answer;
}
} // namespace

void BoxDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    runBox(QMessageBox::Information, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void BoxDialogs::plain(QWidget* parent, const QString& title, const QString& text) {
    runBox(QMessageBox::NoIcon, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool BoxDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    return runBox(QMessageBox::Critical, parent, title, text, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::No) == QMessageBox::Yes;
}

int ScreenDisplay::logicalDpiX() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInchX()) : 0;
}

bool DesktopShell::openLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::isConnected() {
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (auto* info = QNetworkInformation::instance())
            return info->reachability() == QNetworkInformation::Reachability::Online;
    }
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning) &&
            !(f & QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

} // namespace velora
