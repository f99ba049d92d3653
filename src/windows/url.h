#pragma once
// Opening a link through the desktop shell.

#include "platform/services.h"

#include <QString>

namespace velora {

// Only web pages and mail are ever handed to the shell.
bool isOpenableLink(const QUrl& url);

// Opens the link without blocking. A link that cannot be started (refused kind, or the shell fails) is
// reported in a box titled "ExecuteLink". The wait cursor shows while the shell is asked, and afterwards the
// pointer is the default one whatever it was before.
void ExecuteLink(Shell& shell, Dialogs& dialogs, const QString& link);

} // namespace velora
