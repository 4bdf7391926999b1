// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/toolkit_messages.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>

namespace {

// A warning of the toolkit's that tells of nothing wrong, beside one of the same category
// that may, and the category that the same words, from elsewhere, would be printed under.
struct HarmlessCase {
    const char* why;
    const char* category;
    const char* harmless;
    const char* otherOfTheCategory;
    const char* otherCategory;
};

const HarmlessCase harmlessCases[] = {
    // Mutter 48 tells the toolkit's text input that the keyboard left a box only once the
    // box's surface is destroyed, as a leave of no surface, and the toolkit warns of that
    // after every box.
    {"the leave of a destroyed surface", "qt.qpa.wayland.textinput",
     "virtual void QtWaylandClient::QWaylandTextInputv3::zwp_text_input_v3_leave(wl_surface*) "
     "Got leave event for surface 0x0 focused surface 0x55b8a3876c20",
     "Got leave event for surface 0x55b8a3876c20 focused surface 0x0", "qt.qpa.wayland"},
    // The accessibility registry asks each application for its bus address, which the
    // toolkit's bridge (Qt 6.11) does not answer; the registry then goes on without it.
    {"the registry's question for the bus address", "qt.accessibility.atspi",
     "AtSpiAdaptor::applicationInterface does not implement \"GetApplicationBusAddress\" "
     "\"/org/a11y/atspi/accessible/root\"",
     "AtSpiAdaptor::applicationInterface does not implement \"GetLocale\" "
     "\"/org/a11y/atspi/accessible/root\"",
     "qt.accessibility"},
    // Where the desktop runs no portal, the toolkit (Qt 6.11) cannot name the program to
    // it, nor its GNOME theme ask it for the colour scheme.
    {"the naming to a portal that is not there", "qt.qpa.services",
     "Failed to register with host portal "
     "QDBusError(\"org.freedesktop.DBus.Error.ServiceUnknown\", \"The name "
     "org.freedesktop.portal.Desktop was not provided by any .service files\")",
     "Failed to register with host portal "
     "QDBusError(\"org.freedesktop.DBus.Error.AccessDenied\", \"Rejected send message\")",
     "qt.qpa"},
    {"the colour scheme asked of a portal that is not there", "qt.qpa.theme.gnome",
     "dbus reply error: [ \"org.freedesktop.DBus.Error.ServiceUnknown\" ] \"The name "
     "org.freedesktop.portal.Desktop was not provided by any .service files\"",
     "dbus reply error: [ \"org.freedesktop.DBus.Error.NoReply\" ] \"Did not receive a reply\"",
     "qt.qpa.theme"},
};

// Each harmless warning is not printed; the category's others, and the same words in
// another category, are.
TEST(ToolkitMessages, OnlyTheHarmlessWarningsAreNotPrinted) {
    rt::detail::handleToolkitMessages("kelvarin");
    for (const HarmlessCase& test : harmlessCases) {
        const QLoggingCategory category(test.category);
        const QLoggingCategory other(test.otherCategory);
        testing::internal::CaptureStderr();
        qCWarning(category, "%s", test.harmless);
        qCWarning(category, "%s", test.otherOfTheCategory);
        qCWarning(other, "%s", test.harmless);
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::string prefix = std::string(test.category) + ": ";
        EXPECT_EQ(printed.find(prefix + test.harmless), std::string::npos) << test.why << ":\n"
                                                                           << printed;
        EXPECT_NE(printed.find(prefix + test.otherOfTheCategory), std::string::npos)
            << test.why << ":\n"
            << printed;
        EXPECT_NE(printed.find(std::string(test.otherCategory) + ": " + test.harmless),
                  std::string::npos)
            << test.why << ":\n"
            << printed;
    }
}

} // namespace
