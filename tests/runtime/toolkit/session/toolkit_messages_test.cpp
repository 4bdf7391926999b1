// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/toolkit_messages.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const staleLeave =
    "virtual void QtWaylandClient::QWaylandTextInputv3::zwp_text_input_v3_leave(wl_surface*) "
    "Got leave event for surface 0x0 focused surface 0x55b8a3876c20";

// Mutter 48 tells the toolkit's text input that the keyboard left a box only once the
// box's surface is destroyed, as a leave of no surface, and the toolkit warns of that
// after every box. That one warning is not printed; the category's others, and the same
// words in another category, are.
TEST(ToolkitMessages, TheLeaveOfADestroyedSurfaceIsNotPrinted) {
    rt::detail::handleToolkitMessages("kelvarin");
    const QLoggingCategory textInput("qt.qpa.wayland.textinput");
    const QLoggingCategory wayland("qt.qpa.wayland");
    testing::internal::CaptureStderr();
    qCWarning(textInput, "%s", staleLeave);
    qCWarning(textInput, "Got leave event for surface 0x55b8a3876c20 focused surface 0x0");
    qCWarning(wayland, "%s", staleLeave);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find(std::string("textinput: ") + staleLeave), std::string::npos) << printed;
    EXPECT_NE(printed.find("textinput: Got leave event for surface 0x55b8a3876c20"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find(std::string("qt.qpa.wayland: ") + staleLeave), std::string::npos)
        << printed;
}

} // namespace
