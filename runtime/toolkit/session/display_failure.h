// SPDX-License-Identifier: MIT
// What the program says when the toolkit finds no display to open its window on, or
// loses it.
#pragma once

#include <string>
#include <string_view>

namespace rt::detail {

// From now on, for the program's life, every message of the toolkit's is printed as it
// comes, by the toolkit's own handler, but for a warning of the keyboard leaving a
// surface already destroyed, which tells of nothing wrong. A platform that cannot start
// ends the program with exit status 1 and the program's own line on standard error
// (after the toolkit's reasons), followed by the toolkit's list of the platforms it has,
// instead of the toolkit's advice and an abort; a broken connection to the Wayland
// compositor ends it with status 1 and the toolkit's one line.
void reportDisplayFailures(std::string_view command);

// The line printed, for the toolkit's platform variables as given (null where unset).
std::string displayFailureLine(std::string_view command, const char* display,
                               const char* waylandDisplay, const char* platform);

} // namespace rt::detail
