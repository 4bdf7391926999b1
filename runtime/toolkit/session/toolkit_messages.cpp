// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/toolkit_messages.h"

#include "runtime/toolkit/session/display_failure.h"

#include <QString>
#include <QtGlobal>

#include <cstring>
#include <string>

namespace rt::detail {
namespace {

// A warning of the toolkit's that tells of nothing wrong: its category and words.
struct HarmlessWarning {
    const char* category;
    const char16_t* words;
};

constexpr HarmlessWarning harmlessWarnings[] = {
    // Mutter 48 sends the toolkit's text input (zwp_text_input_v3) its leave for a box
    // only after the box's surface is destroyed, so that the leave names no surface, and
    // the toolkit (Qt 6.8) warns of it after every box that closes; a plain toolkit
    // program's message box shows it too.
    {"qt.qpa.wayland.textinput", u"Got leave event for surface 0x0 "},
    // The accessibility registry asks every application it knows for the address of its
    // accessibility bus, a question the toolkit's bridge (Qt 6.11) does not answer; the
    // registry goes on without the answer, and the bridge warns of each question.
    {"qt.accessibility.atspi",
     u"AtSpiAdaptor::applicationInterface does not implement \"GetApplicationBusAddress\" "},
    // The toolkit (Qt 6.11) names each program to the desktop portal as it starts, and
    // its GNOME theme asks the portal for the desktop's colour scheme; where the desktop
    // runs no portal, as many do, both warn that it is not there and go on without it.
    {"qt.qpa.services", u"Failed to register with host portal "
                        u"QDBusError(\"org.freedesktop.DBus.Error.ServiceUnknown\""},
    {"qt.qpa.theme.gnome", u"dbus reply error: [ \"org.freedesktop.DBus.Error.ServiceUnknown\" ]"},
};

std::string reportedCommand;
QtMessageHandler toolkitHandler = nullptr;

bool isHarmless(const QMessageLogContext& context, const QString& message) {
    if (context.category == nullptr) {
        return false;
    }
    for (const HarmlessWarning& warning : harmlessWarnings) {
        if (std::strcmp(context.category, warning.category) == 0 &&
            message.contains(QStringView(warning.words))) {
            return true;
        }
    }
    return false;
}

void passOnOrReport(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isHarmless(context, message)) {
        return;
    }
    if (const DisplayFailure failure = displayFailureIn(type == QtFatalMsg, message);
        failure != DisplayFailure::None) {
        reportDisplayFailure(
            failure, reportedCommand, [&] { toolkitHandler(type, context, message); }, message);
    }
    toolkitHandler(type, context, message);
}

} // namespace

void handleToolkitMessages(std::string_view programCommand) {
    reportedCommand.assign(programCommand);
    const QtMessageHandler previous = qInstallMessageHandler(passOnOrReport);
    if (previous != passOnOrReport) { // the toolkit may be started more than once in tests
        toolkitHandler = previous;
    }
}

} // namespace rt::detail
