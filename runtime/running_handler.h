// SPDX-License-Identifier: MIT
// The click handler that is running: one at a time in the whole program.
//
// The window whose handler runs is recorded for the time of the handler, so that the
// boxes it shows belong to that window whether or not the window system has it active
// just then (between two boxes no window is active). While it runs, and so while its
// box is open, no other handler starts, whatever brought the click: a modal box keeps
// the mouse and the keyboard from the window, but the toolkit still carries out a
// button's accessible press action behind it (a screen reader's or a switch-access
// tool's), a queued click event or a call of the button's click(). Such a click is
// dropped, as a modal box drops a mouse click, not kept for later.
#pragma once

namespace rt::detail {

class FormWindow;

class RunningHandler {
public:
    explicit RunningHandler(FormWindow* window);
    ~RunningHandler();
    RunningHandler(const RunningHandler&) = delete;
    RunningHandler& operator=(const RunningHandler&) = delete;

    // The window whose handler runs; null while none does.
    static FormWindow* window();
};

} // namespace rt::detail
