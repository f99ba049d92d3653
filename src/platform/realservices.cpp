#include "platform/realservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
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

bool BoxDialogs::askRetry(QWidget* parent, const QString& title, const QString& text,
                          const QString& otherChoice) {
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton* retry = box->addButton(QMessageBox::Retry);
    QPushButton* other = box->addButton(otherChoice, QMessageBox::RejectRole);
    box->setDefaultButton(retry);
    box->setEscapeButton(other);
    retryBox = box;
    box->exec();
    const bool again = box && box->clickedButton() == retry;
    delete box.data();
    return again;
}

void BoxDialogs::dismiss() {
    if (retryBox) retryBox->reject();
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
