// SPDX-License-Identifier: MIT
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// The clock's starting point is arbitrary, so only differences mean anything. 12 s and 500000 ns
// give 12000.5.
double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

namespace {

// A window can go between its creation notice and our request about it; that is no fault.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

XSession::XSession() {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    server_ = fork();
    if (server_ == 0) {
        close(fds[0]);
        // Xvfb says so on standard error each time it passes over a display in use.
        freopen("/dev/null", "w", stderr);
        const std::string fd = std::to_string(fds[1]);
        // With -displayfd the server picks a free display itself and writes its number and a
        // newline to the pipe, whose write end therefore has to stay open across the exec. The
        // cast ends the variable arguments with a real pointer.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without this close the loop below would never see end of file if the server failed to start.
    close(fds[1]);
    std::string number;
    char c;
    // This blocks until the newline, which the server sends when it is ready for connections. "99"
    // becomes the display name ":99".
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    displayName_ = ":" + number;
    display_ = XOpenDisplay(displayName_.c_str());
    if (!display_) {
        throw std::runtime_error("cannot connect to " + displayName_);
    }
    // The handler holds for the whole process. Xlib's default one would end the driver on the
    // first request about a window that has gone.
    XSetErrorHandler(ignoreErrors);
    int damageError = 0;
    int major = 0, minor = 0, testEvent = 0, testError = 0;
    // Extension events have no fixed numbers: the server assigns the base that handle() adds to
    // XDamageNotify.
    if (!XDamageQueryExtension(display_, &damageEventBase_, &damageError) ||
        !XTestQueryExtension(display_, &testEvent, &testError, &major, &minor)) {
        throw std::runtime_error("the X server lacks DAMAGE or XTEST");
    }
    // This brings notices of creation, mapping, resizing and destruction for the root's children.
    // XSync makes sure the selection is in force before the constructor returns, so a program
    // started afterwards cannot create a window unseen.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

XSession::~XSession() {
    if (display_) {
        // The connection is closed while the server still runs, because Xlib treats a lost server
        // as fatal and ends the process.
        XCloseDisplay(display_);
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

void XSession::track(Window window) {
    // Drawing is reported as soon as the window has any damage; each report is taken
    // away again at once, so every later drawing gives a report of its own.
    XDamageCreate(display_, window, XDamageReportNonEmpty);
    // handle() does nothing with focus events, but their arrival makes waitUntil call ready again.
    XSelectInput(display_, window, FocusChangeMask);
    windows_[window];
}

void XSession::handle(XEvent& event) {
    // The time is taken before any request, so the round trip of XFetchName below does not count
    // in mappedAt.
    const double at = now();
    if (event.type == damageEventBase_ + XDamageNotify) {
        const auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
        XDamageSubtract(display_, damage.damage, None, None);
        // find is used instead of [] so that a late report about a window already erased does not
        // bring its entry back.
        auto found = windows_.find(damage.drawable);
        if (found != windows_.end()) {
            found->second.damagedAt = at;
        }
        return;
    }
    switch (event.type) {
    case CreateNotify:
        if (event.xcreatewindow.parent == DefaultRootWindow(display_)) {
            track(event.xcreatewindow.window);
            // The size comes from the creation notice, since a window that is never resized may
            // send no ConfigureNotify.
            windows_[event.xcreatewindow.window].width = event.xcreatewindow.width;
            windows_[event.xcreatewindow.window].height = event.xcreatewindow.height;
        }
        break;
    case ConfigureNotify: {
        auto found = windows_.find(event.xconfigure.window);
        if (found != windows_.end()) {
            found->second.width = event.xconfigure.width;
            found->second.height = event.xconfigure.height;
        }
        break;
    }
    case MapNotify: {
        auto found = windows_.find(event.xmap.window);
        if (found != windows_.end()) {
            char* name = nullptr;
            // The title is read at mapping only; one changed later is not seen until the window is
            // mapped again.
            if (XFetchName(display_, event.xmap.window, &name) && name) {
                found->second.name = name;
                XFree(name);
            }
            found->second.mapped = true;
            found->second.mappedAt = at;
        }
        break;
    }
    case UnmapNotify: {
        auto found = windows_.find(event.xunmap.window);
        if (found != windows_.end()) {
            found->second.mapped = false;
        }
        break;
    }
    case DestroyNotify:
        windows_.erase(event.xdestroywindow.window);
        break;
    default:
        break;
    }
}

double XSession::waitUntil(const std::function<bool()>& ready, double timeoutMs) {
    const double deadline = now() + timeoutMs;
    double lastEvent = now();
    XFlush(display_);
    for (;;) {
        bool any = false;
        // The queue is emptied before poll, which watches the socket and knows nothing of events
        // Xlib has already read. If ready itself makes Xlib read some, the 50 ms limit below
        // bounds the delay.
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            handle(event);
            lastEvent = now();
            any = true;
        }
        // Looking at pixels costs a round trip, so it is done once a batch of events
        // has been read, and the time kept is that of the batch's last event.
        batchTime_ = lastEvent;
        if (any && ready()) {
            return lastEvent;
        }
        const double left = deadline - now();
        batchTime_ = now();
        if (left <= 0) {
            // The last look at the deadline also covers a timeout of 0, so ready is asked at least
            // once.
            return ready() ? batchTime_ : -1;
        }
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // A look every 50 ms even without events, in case a report came before we watched.
        if (poll(&fd, 1, int(left < 50 ? left + 1 : 50)) == 0) {
            batchTime_ = now();
            if (ready()) {
                return batchTime_;
            }
        }
    }
}

void XSession::settle(double ms) {
    // A condition that never holds makes waitUntil handle events for the full time; its -1 is of
    // no interest here.
    waitUntil([] { return false; }, ms);
}

Window XSession::find(const std::string& name) const {
    for (const auto& [window, top] : windows_) {
        // Both sides must exceed 16 pixels, so a 16x16 window is passed over. If several match,
        // the lowest window id wins, as the map is ordered by it.
        if (top.mapped && top.name == name && top.width > 16 && top.height > 16) {
            return window;
        }
    }
    return 0;
}

Image XSession::capture(Window window) {
    Image image;
    XWindowAttributes attributes;
    // XGetImage fails on a window that is not viewable. Callers get an empty image, 0 by 0, and
    // must check for it before calling at().
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        attributes.map_state != IsViewable) {
        return image;
    }
    XImage* x = XGetImage(display_, window, 0, 0, unsigned(attributes.width),
                          unsigned(attributes.height), AllPlanes, ZPixmap);
    // The window can still vanish after the check above, or lie partly off the screen, and then
    // there is no image.
    if (!x) {
        return image;
    }
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(std::size_t(image.width * image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x0 = 0; x0 < image.width; ++x0) {
            // In an image 100 wide, the pixel at x 5, y 2 goes to index 205. The mask drops the
            // bits above the 24 of colour.
            image.pixels[std::size_t(y * image.width + x0)] =
                std::uint32_t(XGetPixel(x, x0, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(x);
    return image;
}

void XSession::origin(Window window, int& x, int& y) {
    Window child = 0;
    // If the window has gone the call leaves these zeros in place.
    x = y = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
}

void XSession::movePointer(int x, int y) {
    // Coordinates are those of the screen, so a point in a window needs origin() added. The last
    // argument is a delay, and CurrentTime is 0, so the event comes at once.
    XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
    XFlush(display_);
}

// The button goes down wherever the pointer is and stays down until releaseButton.
void XSession::pressButton() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XFlush(display_);
}

void XSession::releaseButton() {
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

// Takes a key's X name, such as "Return". Only that key is pressed, with no Shift, so "A" types
// the same as "a".
void XSession::pressKey(const char* keysym) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
}

// The answer may also be None or PointerRoot, which are not windows.
Window XSession::focused() {
    Window window = 0;
    int revert = 0;
    XGetInputFocus(display_, &window, &revert);
    return window;
}

void XSession::focus(Window window) {
    // The window must be viewable; otherwise the server refuses and the error is ignored.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XFlush(display_);
}

void XSession::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs, whatever their size here.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. It is only
    // a request, and the program decides when, or whether, to close.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

} // namespace bench
