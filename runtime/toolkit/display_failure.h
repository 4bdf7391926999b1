// SPDX-License-Identifier: MIT
// What the program says when the toolkit finds no display to open its window on.
#pragma once

#include <string>
#include <string_view>

namespace rt::detail {

// While it lives (around the toolkit's construction), a platform that cannot start ends
// the program with exit status 1 and the program's own line on standard error, followed
// by the toolkit's list of the platforms it has, instead of the toolkit's advice and an
// abort. Whatever the toolkit says before, its reasons among it, is printed as it comes.
class DisplayFailureReport {
public:
    explicit DisplayFailureReport(std::string_view command);
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport&) = delete;
    DisplayFailureReport& operator=(const DisplayFailureReport&) = delete;
};

// The line printed, for the toolkit's platform variables as given (null where unset).
std::string displayFailureLine(std::string_view command, const char* display,
                               const char* waylandDisplay, const char* platform);

} // namespace rt::detail
