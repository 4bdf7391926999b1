// SPDX-License-Identifier: MIT
// A private X server (Xvfb) and the benchmark's own connection to it: it watches the
// top-level windows that a program creates, learns from the DAMAGE extension the moment
// the server has drawn into each, reads their pixels back, and sends input through XTEST.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

double now(); // CLOCK_MONOTONIC, in milliseconds

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

struct TopLevel {
    std::string name;
    bool mapped = false;
    double mappedAt = 0;
    double damagedAt = 0; // the latest drawing the server did into the window
    int width = 0;
    int height = 0;
};

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& displayName() const { return displayName_; }

    // Reads events until `ready` holds, looking again after each batch of events; returns
    // the time of the last event before it held, or a negative value after `timeoutMs`.
    double waitUntil(const std::function<bool()>& ready, double timeoutMs);
    // The time of the batch of events that `ready` is looking at.
    double batchTime() const { return batchTime_; }
    // Reads what events come in for `ms`.
    void settle(double ms);

    const std::map<Window, TopLevel>& windows() const { return windows_; }
    // The mapped top-level window of that title, or 0.
    Window find(const std::string& name) const;
    Image capture(Window window);
    // Where the window's top left corner is on the screen.
    void origin(Window window, int& x, int& y);

    void movePointer(int x, int y);
    void pressButton();
    void releaseButton();
    void pressKey(const char* keysym);
    // The window that has the keyboard focus; focus(window) gives it, as a window
    // manager would.
    Window focused();
    void focus(Window window);
    // Asks the window to close, as a window manager's close box does.
    void requestClose(Window window);
    // Forgets every window, for the next program on the same server.
    void forget() { windows_.clear(); }

private:
    void handle(XEvent& event);
    void track(Window window);

    pid_t server_ = -1;
    std::string displayName_;
    Display* display_ = nullptr;
    int damageEventBase_ = 0;
    double batchTime_ = 0;
    std::map<Window, TopLevel> windows_;
};

} // namespace bench
