// SPDX-License-Identifier: MIT
#include "runtime/toolkit/display_failure.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace rt::detail {
namespace {

// When no platform plugin can start (no display variable, a display that does not
// answer, an unknown QT_QPA_PLATFORM), the toolkit ends its construction with this
// fatal message, which advises reinstalling the program and then aborts: exit status
// 134 and, where enabled, a core file. A plain toolkit program shows it too: start one
// with `env -u DISPLAY -u WAYLAND_DISPLAY`.
constexpr char16_t noPlatformMark[] = u"no Qt platform plugin could be initialized";
constexpr char16_t platformListMark[] = u"Available platform plugins are:";

// What the toolkit says while it starts: held until it has started, when it is passed
// on; or, if it finds no display, left out, since the program's own line says the same.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// The state of the watch over the toolkit's start; messages may come from its threads.
struct Watch {
    std::mutex lock;
    std::string command;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

Watch& watch() {
    static Watch theWatch;
    return theWatch;
}

std::string displayPart(const char* kind, const char* variable, const char* value) {
    return std::string("the ") + kind + " display \"" + value + "\" (" + variable + ")";
}

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

std::string variableState(const char* variable, const char* value) {
    return std::string(variable) +
           (isSet(value) ? std::string(" is \"") + value + "\"" : " is unset");
}

[[noreturn]] void reportNoDisplay(const QString& fatalMessage) {
    // The platform variables are the toolkit's; they are read here only to say what it tried.
    const std::string line =
        displayFailureLine(watch().command, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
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

QMessageLogContext contextOf(const HeldMessage& message) {
    return QMessageLogContext(nullptr, 0, nullptr, message.category.c_str());
}

// Inside a message handler the toolkit prints nothing more through its own, so a message
// said there is formatted here as its handler would.
void printAsTheToolkitWould(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

// The toolkit's own variables that turn its warnings or critical messages fatal, as it
// reads them, so that such a message is not held back from a program about to abort.
bool endsTheProgram(QtMsgType type) {
    return type == QtFatalMsg ||
           (type == QtWarningMsg && qEnvironmentVariableIntValue("QT_FATAL_WARNINGS") != 0) ||
           (type == QtCriticalMsg && qEnvironmentVariableIntValue("QT_FATAL_CRITICALS") != 0);
}

void holdOrReport(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && message.contains(QStringView(noPlatformMark))) {
        reportNoDisplay(message);
    }
    if (endsTheProgram(type)) {
        // Any other fatal message ends the program as the toolkit means it to, once what
        // was held has been said.
        const std::lock_guard guard(watch().lock);
        for (const HeldMessage& held : watch().held) {
            printAsTheToolkitWould(held.type, contextOf(held), held.text);
        }
        watch().held.clear();
        printAsTheToolkitWould(type, context, message);
        return;
    }
    const std::lock_guard guard(watch().lock);
    watch().held.push_back({type, context.category ? context.category : "default", message});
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
    // The toolkit tries Wayland first where it is named, then X11.
    if (isSet(waylandDisplay) && isSet(display)) {
        return line + displayPart("Wayland", "WAYLAND_DISPLAY", waylandDisplay) + " and " +
               displayPart("X11", "DISPLAY", display) + " could not be opened";
    }
    if (isSet(waylandDisplay)) {
        return line + displayPart("Wayland", "WAYLAND_DISPLAY", waylandDisplay) +
               " could not be opened and DISPLAY is unset";
    }
    return line + displayPart("X11", "DISPLAY", display) +
           " could not be opened and WAYLAND_DISPLAY is unset";
}

DisplayFailureReport::DisplayFailureReport(std::string_view command) {
    watch().command.assign(command);
    watch().previous = qInstallMessageHandler(holdOrReport);
}

DisplayFailureReport::~DisplayFailureReport() {
    qInstallMessageHandler(watch().previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard guard(watch().lock);
        held.swap(watch().held);
    }
    for (const HeldMessage& message : held) {
        qt_message_output(message.type, contextOf(message), message.text);
    }
}

} // namespace rt::detail
