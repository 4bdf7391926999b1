// SPDX-License-Identifier: MIT
#include "runtime/startup.h"

#include "runtime/form.h"
#include "runtime/toolkit/session/application.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include <stdlib.h> // on_exit

namespace rt {
namespace {

// Ends the process once the message loop is over, leaving the toolkit and the program's
// windows standing. Works around Qt 6.4's Wayland client, whose teardown can hang
// (~QWaylandDisplay waits for an event thread that never returns) and can destroy the
// window just closed while that thread still handles its last frame callback. Neither
// teardown is needed: the servers and buses release what a client held when its
// connection closes.
[[noreturn]] void endWithoutToolkitTeardown(int exitCode) {
    std::fflush(nullptr);
    std::quick_exit(exitCode); // what at_quick_exit registered runs, then the process ends
}

// When the connection to the X11 display breaks, the toolkit's platform ends the process
// with exit(1) (through Xlib's I/O error handler) in the midst of whatever runs, a box's
// own message loop included. exit() would run the static destructors, among them the
// default instances', whose windows would delete the box still in use beneath; the
// process ends here first, with that status.
void endAtOnceOnExit(int status, void*) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

void startUp(const ProjectSettings& project) {
    const auto toolkit = detail::startToolkit(project);
    ::on_exit(endAtOnceOnExit, nullptr);
    project.loadStartupForm().show();
    endWithoutToolkitTeardown(QApplication::exec());
}

} // namespace rt
