// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/gl_check.h"

#include <cstdlib>

namespace rt::detail {

// On a desktop whose platform theme is GTK's (GNOME's and others', with Debian's
// qt6-gtk-platformtheme installed), the toolkit loads the theme and the theme starts
// GTK 3, whose display checks GL at once: a GL driver, and the compiler behind it, are
// loaded into the program, some 140 M instructions and 55 MB resident, though nothing
// here draws with GL. GDK_GL is GTK's own variable; "disable" tells it not to try. The
// screens are the same with and without it.
void keepGlOutOfTheTheme() {
    constexpr int keepTheUsersValue = 0;
    ::setenv("GDK_GL", "disable", keepTheUsersValue);
}

} // namespace rt::detail
