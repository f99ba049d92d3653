/*
 * Screens a link by its parts, asks the shell to open it under a wait cursor, and reports a
 * refusal or failure in one box.
 */
#include "windows/url.h"

#include <QCursor>
#include <QGuiApplication>
#include <QUrl>

namespace velora {

bool isOpenableLink(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // A mail link has no host; its address is the path.
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

namespace {
void defaultPointer() {
    // Override cursors stack and each restore pops one, so the loop runs until none is left.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

void ExecuteLink(Shell& shell, Dialogs& dialogs, const QString& link) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const QUrl url(link, QUrl::TolerantMode);
    const bool opened = isOpenableLink(url) && shell.openLink(url);
    if (!opened) {
        // Cleared first, so the box does not open under the wait cursor.
        defaultPointer();
        // The shell gives no error number of its own.
        dialogs.plain(nullptr, QStringLiteral("ExecuteLink"),
                      QStringLiteral("error Opening Link to ") + link + QStringLiteral("\r\n\r\n") +
                          QString::number(0));
    }
    defaultPointer();
}

} // namespace velora
