// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/gl_check.h"

#include <cstdlib>

namespace rt::detail {

// Works around the toolkit's GTK platform theme (GNOME's and others', Debian's
// qt6-gtk-platformtheme): the theme starts GTK 3, whose display checks GL at once and so
// loads a GL driver into the program, though nothing here draws with GL. GDK_GL is GTK's
// own variable; "disable" tells it not to try, and a value the user set is kept.
void keepGlOutOfTheTheme() {
    constexpr int keepTheUsersValue = 0;
    ::setenv("GDK_GL", "disable", keepTheUsersValue);
}

} // namespace rt::detail
