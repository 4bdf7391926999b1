// SPDX-License-Identifier: MIT
// What the program says when the toolkit finds no display to open its window on, or
// loses it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QString;

namespace rt::detail {

// What a message of the toolkit's tells of the display.
enum class DisplayFailure {
    None,
    NoPlatform,  // no platform can start: no display, or one that does not answer
    LostWayland, // the connection to the Wayland compositor broke
};

// `fatal`: the toolkit ends the program after the message.
DisplayFailure displayFailureIn(bool fatal, const QString& message);

// Ends the program for `failure` (not None) with exit status 1. A platform that cannot
// start: the program's own line on standard error (after the toolkit's reasons), then
// the toolkit's list of the platforms it has (from `message`), instead of the toolkit's
// advice and an abort. A broken connection: the toolkit's one line, printed once by
// `printAsTheToolkit` however many threads come to say it.
[[noreturn]] void reportDisplayFailure(DisplayFailure failure, std::string_view command,
                                       const std::function<void()>& printAsTheToolkit,
                                       const QString& message);

// The line printed, for the toolkit's platform variables as given (null where unset).
std::string displayFailureLine(std::string_view command, const char* display,
                               const char* waylandDisplay, const char* platform);

} // namespace rt::detail
