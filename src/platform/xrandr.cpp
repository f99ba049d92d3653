// Display mode switching through the X server's RandR extension. Where there is no X server (offscreen,
// Wayland without XWayland) switching does nothing.
#include "platform/realservices.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace velora {

namespace {
::Display* xDisplay() {
    // The connection belongs to Qt, so callers must not close it.
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
} // namespace

// Looks for the exact size among those the server offers and applies it with the current rotation.
// 0 by 0 goes back to the saved size and rotation, and returns false when no switch is in effect.
bool ScreenDisplay::switchMode(int width, int height) {
    ::Display* dpy = xDisplay();
    if (!dpy) return false;
    int ev = 0, err = 0;
    if (!XRRQueryExtension(dpy, &ev, &err)) return false;
    const Window root = DefaultRootWindow(dpy);
    XRRScreenConfiguration* conf = XRRGetScreenInfo(dpy, root);
    if (!conf) return false;
    Rotation rotation = 0;
    const SizeID current = XRRConfigCurrentConfiguration(conf, &rotation);
    int target = -1;
    if (width == 0 && height == 0) {
        target = switched ? savedSizeIndex : -1;
    } else {
        int n = 0;
        XRRScreenSize* sizes = XRRConfigSizes(conf, &n);
        for (int i = 0; i < n; ++i)
            if (sizes[i].width == width && sizes[i].height == height) target = i;
    }
    bool ok = false;
    if (target >= 0) {
        // Saved only when leaving the original mode: after 800x600 and then 640x480, the saved
        // index is still the one from before 800x600.
        if (!switched && !(width == 0 && height == 0)) {
            savedSizeIndex = current;
            savedRotation = rotation;
        }
        ok = XRRSetScreenConfig(dpy, conf, root, SizeID(target),
                                width == 0 ? Rotation(savedRotation) : rotation, CurrentTime) == 0;
        // A refused request leaves the flag alone, so a failed return can be tried again.
        if (ok) switched = !(width == 0 && height == 0);
        XFlush(dpy);
    }
    // The size list belongs to this structure, so it is freed only after the last use.
    XRRFreeScreenConfigInfo(conf);
    return ok;
}

} // namespace velora
