// SPDX-License-Identifier: MIT
#include "runtime/startup.h"

#include "runtime/toolkit/application.h"
#include "runtime/default_instance.h"
#include "runtime/form.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace rt {
namespace {

// Ends the process once the message loop is over and the program's own windows and
// state are released, leaving the toolkit standing: Qt 6.4's Wayland client can hang in
// its own teardown (~QWaylandDisplay waits for an event thread that never returns), as a
// plain Qt program does too, and nothing in that teardown is needed, since the servers
// and buses release what a client held when its connection closes.
[[noreturn]] void endWithoutToolkitTeardown(int exitCode) {
    std::fflush(nullptr);
    std::quick_exit(exitCode); // what at_quick_exit registered runs, then the process ends
}

} // namespace

void startUp(const ProjectSettings& project) {
    const auto toolkit = detail::startToolkit(project);
    project.loadStartupForm().show();
    const int exitCode = QApplication::exec();
    releaseDefaultInstances(); // while the toolkit can still take the windows down
    endWithoutToolkitTeardown(exitCode);
}

} // namespace rt
