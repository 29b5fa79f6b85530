/*
 * Opens its own connection to the X server, subscribes to damage on one window and times how long
 * drawing goes on. Timing and draining both take events in through Read(), whose running count
 * includes drained damage, so callers compare events() before and after a step.
 */
#include "damage_watch.h"

// Qt before X: X's macros (Bool, Status) break Qt's headers.
#include <QCoreApplication>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
// clang-format on
#include <poll.h>

namespace horodisk::bench {

namespace {
Display* Dpy(void* d) {
    return static_cast<Display*>(d);
}
}  // namespace

DamageWatch::DamageWatch(unsigned long window) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    // Stored before the extension check, so the destructor closes the connection even without a
    // damage object.
    display_ = dpy;
    int errorBase = 0;
    if (!XDamageQueryExtension(dpy, &eventBase_, &errorBase)) return;
    damage_ =
        XDamageCreate(dpy, window ? window : DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSync(dpy, False);
}

DamageWatch::~DamageWatch() {
    if (!display_) return;
    if (damage_) XDamageDestroy(Dpy(display_), damage_);
    XCloseDisplay(Dpy(display_));
}

bool DamageWatch::Read() {
    Display* dpy = Dpy(display_);
    bool any = false;
    while (XPending(dpy) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == eventBase_ + XDamageNotify) {
            any = true;
            ++events_;
        }
    }
    return any;
}

void DamageWatch::Drain() {
    if (!ok()) return;
    // The round trip brings in damage the server has already reported, so Read() uses it up before
    // the next timing.
    XSync(Dpy(display_), False);
    Read();
}

double DamageWatch::SecondsToStill(Clock::time_point start, std::chrono::milliseconds quiet,
                                   std::chrono::milliseconds limit) {
    if (!ok()) return 0;
    Clock::time_point last{};
    bool seen = false;
    pollfd fd{ConnectionNumber(Dpy(display_)), POLLIN, 0};
    for (;;) {
        QCoreApplication::processEvents();
        // A short wait on the server's connection: damage is stamped within a millisecond.
        poll(&fd, 1, 1);
        if (Read()) {
            last = Clock::now();
            seen = true;
        }
        const Clock::time_point now = Clock::now();
        // With quiet at 60 ms, damage 12 and 40 ms after start ends the loop near 100 ms and
        // returns 0.040.
        if (seen && now - last >= quiet) break;
        if (now - start >= limit)
            return seen ? std::chrono::duration<double>(last - start).count() : 0;
    }
    return std::chrono::duration<double>(last - start).count();
}

}  // namespace horodisk::bench
