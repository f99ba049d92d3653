/*
 * Creates, places and retires the windows that open beside the game, holding at most one live
 * window of each kind. Vel::openSideWindow() disables the game and asks SideWindows to build the
 * window or bring the existing one forward. When it closes, SideForm::closeEvent() runs its unload
 * handler once and hands it to unload(), which forgets the pointer and defers deletion. The next
 * opening therefore starts with a new object.
 */
#include "windows/sidewindows.h"

#include "game/vel.h"
#include "windows/aboutvel.h"
#include "windows/frmveloptions.h"
#include "windows/velpays.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

namespace velora {

LinkSettings LinkSettings::read(SettingsStore& store) {
    // Stored text is trimmed first, so a missing, empty or all-blank entry falls back to the
    // built-in default.
    auto get = [&](const char* key, const char* fallback) {
        const QString v =
            store.read(QStringLiteral("velora"), QStringLiteral("links"), QString::fromLatin1(key)).trimmed();
        return v.isEmpty() ? QString::fromLatin1(fallback) : v;
    };
    return {get("homepage", "https://www.velora.example/"), get("feedback", "feedback@velora.example"),
            get("advertising", "https://www.velora.example/club")};
}

SideForm::SideForm(Vel& v, SideWindows& o) : QWidget(nullptr, Qt::Dialog), vel(v), owner(o) {}

bool SideForm::takesInput() const {
    return !unloaded && vel.may(Input::SideControl);
}

void SideForm::closeEvent(QCloseEvent* e) {
    // The game can refuse a close, which leaves the window fully in use. Once unloaded, further
    // close events are accepted without repeating the handler; the flag is set before the handler
    // runs so that a nested close also stops there.
    if (!unloaded && !vel.may(Input::SideClose)) {
        e->ignore();
        return;
    }
    e->accept();
    if (unloaded) return;
    unloaded = true;
    Form_QueryUnload();
    owner.unload(this);
}

SideWindows::SideWindows(Vel& v) : QObject(&v), vel(v) {}

// The windows have no parent, so they are deleted here. Retired ones may still be waiting for
// their deferred deletion; those already gone read as null, and deleting null does nothing.
SideWindows::~SideWindows() {
    for (QWidget* w : {static_cast<QWidget*>(frmveloptions.data()), static_cast<QWidget*>(aboutvel.data()),
                       static_cast<QWidget*>(velpays.data())})
        delete w;
    for (const QPointer<QWidget>& w : retired)
        delete w.data();
}

void SideWindows::adopt(QWidget* window) {
    // Kept above the game window by the window manager, and placed with it.
    window->winId();
    // Calling winId() first forces the native window into being, as windowHandle() can be null
    // before that.
    if (QWindow* h = window->windowHandle(); h && vel.windowHandle())
        h->setTransientParent(vel.windowHandle());
}

namespace {
void bringForward(QWidget& w) {
    if (w.isVisible()) {
        w.raise();
        w.activateWindow();
    }
}
} // namespace

void SideWindows::unload(QWidget* window) {
    if (window == frmveloptions)
        frmveloptions = nullptr;
    else if (window == aboutvel)
        aboutvel = nullptr;
    else if (window == velpays)
        velpays = nullptr;
    retired.removeAll(nullptr);
    retired.append(window);
    // Deletion is deferred because this call comes from inside the window's own close event.
    window->deleteLater();
}

void SideWindows::showAbout() {
    if (!aboutvel) {
        aboutvel = new AboutVel(vel, *this);
        adopt(aboutvel);
        aboutvel->Form_Load();
    } else {
        bringForward(*aboutvel);
    }
    aboutvel->show();
    aboutvel->centreform(*aboutvel);
}

void SideWindows::showPaytable() {
    if (!velpays) {
        velpays = new VelPays(vel, *this);
        adopt(velpays);
    } else {
        bringForward(*velpays);
    }
    velpays->show();
    velpays->CenterForm(*velpays);
}

void SideWindows::loadOptions() {
    // Already loaded: loading again does nothing more.
    if (frmveloptions) {
        bringForward(*frmveloptions);
        return;
    }
    // The pointer is set before Form_Load(), which yields, so a second request in that time finds
    // this window. Nothing follows Form_Load(), as the window may be gone when it returns.
    frmveloptions = new FrmVelOptions(vel, *this);
    adopt(frmveloptions);
    placeOverGame(*frmveloptions, vel);
    frmveloptions->Form_Load();
}

void placeOverGame(QWidget& window, const QWidget& game) {
    const QRect g = game.frameGeometry();
    const QRect w = window.frameGeometry();
    QPoint at(g.left() + (g.width() - w.width()) / 2, g.top() + (g.height() - w.height()) / 2);
    if (const QScreen* s = game.screen()) {
        const QRect a = s->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1. For a window wider than the screen
        // the upper limit would fall below the lower one, which std::clamp does not allow;
        // std::max then pins it to the left edge.
        at.setX(std::clamp(at.x(), a.left(), std::max(a.left(), a.right() + 1 - w.width())));
        at.setY(std::clamp(at.y(), a.top(), std::max(a.top(), a.bottom() + 1 - w.height())));
    }
    window.move(at);
}

} // namespace velora

namespace velora {

bool Vel::sideWindowOpen() const {
    return !windowEnabled || (side && (side->frmveloptions || side->aboutvel || side->velpays));
}

void Vel::openSideWindow(SideWindow which) {
    if (!side) side = new SideWindows(*this);
    // Disabled before the window is built, so sideWindowOpen() is already true during construction
    // and loading.
    setWindowEnabled(false);
    switch (which) {
    case SideWindow::About:
        side->showAbout();
        break;
    case SideWindow::Paytable:
        side->showPaytable();
        break;
    case SideWindow::Options:
        side->loadOptions();
        break;
    }
}

} // namespace velora
