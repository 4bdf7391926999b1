// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/display_failure.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

namespace rt::detail {
namespace {

// When no platform plugin can start (no display variable, a display that does not
// answer, an unknown QT_QPA_PLATFORM, a plugin whose libraries fail to load), the
// toolkit ends its construction with this fatal message, which advises reinstalling the
// program, and then aborts (status 134, a core file where enabled); the program says
// what it tried instead and ends with status 1.
constexpr char16_t noPlatformMark[] = u"no Qt platform plugin could be initialized";
constexpr char16_t platformListMark[] = u"Available platform plugins are:";

// When the connection to the Wayland compositor breaks, the toolkit says so and ends the
// process with _exit(1); its event thread and the main thread may both notice it and
// both say it, so the program lets the first say it alone.
constexpr char16_t lostWaylandMark[] = u"The Wayland connection ";

std::string displayPart(const char* kind, const char* variable, const char* value) {
    return std::string("the ") + kind + " display \"" + value + "\" (" + variable + ")";
}

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string variableState(const char* variable, const char* value) {
    return std::string(variable) +
           (isSet(value) ? std::string(" is \"") + value + "\"" : " is unset");
}

[[noreturn]] void reportNoDisplay(std::string_view command, const QString& fatalMessage) {
    // The platform variables are the toolkit's; they are read here only to say what it tried.
    const std::string line =
        displayFailureLine(command, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                           std::getenv("QT_QPA_PLATFORM"));
    std::fprintf(stderr, "%s\n", line.c_str());
    const qsizetype list = fatalMessage.indexOf(QStringView(platformListMark));
    if (list >= 0) {
        std::fprintf(stderr, "%s\n", fatalMessage.mid(list).trimmed().toLocal8Bit().constData());
    }
    std::fflush(stderr);
    // Nothing of the half-built toolkit is taken down: there is no window to close and
    // nothing to save, and its destructors are not made for a construction that failed.
    std::_Exit(1);
}

// The broken connection's message is said once, by the first thread to come, which then
// ends the process as the toolkit would; any other waits on the lock until it has ended.
[[noreturn]] void reportLostDisplay(const std::function<void()>& printAsTheToolkit) {
    static std::mutex first;
    first.lock();
    printAsTheToolkit();
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

std::string displayFailureLine(std::string_view command, const char* display,
                               const char* waylandDisplay, const char* platform) {
    std::string line = std::string(command) + ": cannot open a display: ";
    if (isSet(platform)) {
        return line + "the platform \"" + platform +
               "\" named by QT_QPA_PLATFORM could not be started (" +
               variableState("DISPLAY", display) + ", " +
               variableState("WAYLAND_DISPLAY", waylandDisplay) + ")";
    }
    if (!isSet(display) && !isSet(waylandDisplay)) {
        return line +
               "no X11 or Wayland display is available (DISPLAY and WAYLAND_DISPLAY are unset)";
    }
    // The toolkit tries Wayland first where it is named, then X11. Why a platform did not
    // start (the display, or the plugin's own libraries) the toolkit has said just before.
    if (isSet(waylandDisplay) && isSet(display)) {
        return line + "the toolkit could not start on " +
               displayPart("Wayland", "WAYLAND_DISPLAY", waylandDisplay) + " or " +
               displayPart("X11", "DISPLAY", display);
    }
    if (isSet(waylandDisplay)) {
        return line + "the toolkit could not start on " +
               displayPart("Wayland", "WAYLAND_DISPLAY", waylandDisplay) + ", and DISPLAY is unset";
    }
    return line + "the toolkit could not start on " + displayPart("X11", "DISPLAY", display) +
           ", and WAYLAND_DISPLAY is unset";
}

DisplayFailure displayFailureIn(bool fatal, const QString& message) {
    if (fatal && message.contains(QStringView(noPlatformMark))) {
        return DisplayFailure::NoPlatform;
    }
    if (message.startsWith(QStringView(lostWaylandMark))) {
        return DisplayFailure::LostWayland;
    }
    return DisplayFailure::None;
}

void reportDisplayFailure(DisplayFailure failure, std::string_view command,
                          const std::function<void()>& printAsTheToolkit, const QString& message) {
    if (failure == DisplayFailure::NoPlatform) {
        reportNoDisplay(command, message);
    }
    reportLostDisplay(printAsTheToolkit);
}

} // namespace rt::detail
