// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/display_failure.h"

#include <gtest/gtest.h>

namespace {

// Passes each row's environment values to displayFailureLine as arguments and compares the whole
// returned line with the expected one. A null pointer stands for an unset variable and "" for one
// that is set but empty. Nothing is read from or written to the process's environment, so the rows
// do not depend on one another or on the machine's own display.
struct Case {
    const char* name;
    const char* display;
    const char* waylandDisplay;
    const char* platform;
    const char* expected;
};

// What the line names follows what the toolkit tried: the platform named by
// QT_QPA_PLATFORM alone, else Wayland where named, then X11.
TEST(DisplayFailureLine, NamesWhatWasTried) {
    // Empty counts as unset: the second row passes "" for both displays and expects the first
    // row's text, and the last passes "" for WAYLAND_DISPLAY and expects "is unset".
    const Case cases[] = {
        {"neither display variable", nullptr, nullptr, nullptr,
         "kelvarin: cannot open a display: no X11 or Wayland display is available (DISPLAY and "
         "WAYLAND_DISPLAY are unset)"},
        {"both empty", "", "", "",
         "kelvarin: cannot open a display: no X11 or Wayland display is available (DISPLAY and "
         "WAYLAND_DISPLAY are unset)"},
        {"an X11 display", ":7", nullptr, nullptr,
         "kelvarin: cannot open a display: the toolkit could not start on the X11 display \":7\" "
         "(DISPLAY), and WAYLAND_DISPLAY is unset"},
        {"a Wayland display", nullptr, "wayland-3", nullptr,
         "kelvarin: cannot open a display: the toolkit could not start on the Wayland display "
         "\"wayland-3\" (WAYLAND_DISPLAY), and DISPLAY is unset"},
        {"both displays", ":7", "wayland-3", nullptr,
         "kelvarin: cannot open a display: the toolkit could not start on the Wayland display "
         "\"wayland-3\" (WAYLAND_DISPLAY) or the X11 display \":7\" (DISPLAY)"},
        {"a platform named", ":7", nullptr, "nosuch",
         "kelvarin: cannot open a display: the platform \"nosuch\" named by QT_QPA_PLATFORM could "
         "not be started (DISPLAY is \":7\", WAYLAND_DISPLAY is unset)"},
        {"the X11 platform named without a display", nullptr, "", "xcb",
         "kelvarin: cannot open a display: the platform \"xcb\" named by QT_QPA_PLATFORM could "
         "not be started (DISPLAY is unset, WAYLAND_DISPLAY is unset)"},
    };
    for (const Case& c : cases) {
        // The expectation below is one source line shared by all rows, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            rt::detail::displayFailureLine("kelvarin", c.display, c.waylandDisplay, c.platform),
            c.expected);
    }
}

} // namespace
