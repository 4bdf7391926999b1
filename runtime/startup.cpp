#include "runtime/startup.h"

#include "runtime/application.h"
#include "runtime/default_instance.h"
#include "runtime/form.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// The leak check below runs while the toolkit is still up. Two blocks of fontconfig's,
// kept for the toolkit's font database, then show as lost (the checker finds no pointer
// it can follow to them); after the toolkit's teardown they were never reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace rt {
namespace {

// Ends the process once the message loop is over and the program's own windows and
// state are released, leaving the toolkit standing. Qt 6.4's Wayland client can hang
// in its own teardown: ~QApplication reaches ~QWaylandDisplay, which stops the client's
// event threads one after the other and waits for each (QThread::wait), while one of
// them waits for ever in wl_display_read_events for a read another thread prepared and
// never carries out. A plain Qt Widgets program that closes its last window does the
// same, about once in ten runs under sway; `gdb -p PID -batch -ex 'thread apply all bt'`
// on the hung process shows both threads. Nothing in that teardown is needed: the
// display server, the compositor and the buses release all a client holds when its
// connection closes. So the output is flushed and the process ends here, on every
// platform alike.
[[noreturn]] void endWithoutToolkitTeardown(int exitCode) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The leak check would otherwise run at exit, which this skips. The toolkit is still
    // reachable here, so what is reported is memory the program itself lost.
    __lsan_do_leak_check();
#endif
    std::_Exit(exitCode);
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
