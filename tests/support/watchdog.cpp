/*
 * Looks for an active modal widget every two seconds, reports it on stderr, counts it and
 * dismisses it; the box's own event loop delivers the ticks that do this.
 */
#include "watchdog.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <cstdio>

namespace velora::test {

ModalWatchdog::ModalWatchdog(QObject* parent) : QObject(parent) {
    timer.setInterval(2000);
    connect(&timer, &QTimer::timeout, this, &ModalWatchdog::check);
    timer.start();
}

void ModalWatchdog::check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    ++closed;
    std::fprintf(stderr, "FAIL: a real modal box was left open (%s) and was closed by the watchdog\n",
                 qPrintable(modal->windowTitle()));
    // A rejected dialog ends its exec() as if cancelled.
    if (auto* d = qobject_cast<QDialog*>(modal))
        d->reject();
    else
        modal->close();
}

} // namespace velora::test
