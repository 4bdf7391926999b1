// SPDX-License-Identifier: MIT
// The GTK theme's GL check, kept out of a program that draws nothing with GL.
#pragma once

namespace rt::detail {

// Before the toolkit starts: where the environment does not name GDK_GL, sets it to
// "disable", so that GTK, loaded by the toolkit's GTK platform theme on desktops that
// choose it, does not load a GL driver to check what it could do. A value the user set,
// even an empty one, is kept.
void keepGlOutOfTheTheme();

} // namespace rt::detail
