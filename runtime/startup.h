// SPDX-License-Identifier: MIT
// Start-up: the toolkit, the start-up window and the message loop.
#pragma once

#include "runtime/text.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace rt {

class Form;

// An image built into the program: `size` pixels square, row by row as 0xAARRGGBB, so
// that the toolkit takes it without decoding a file.
struct IconImage {
    int size;
    std::span<const std::uint32_t> pixels;
};

struct ProjectSettings {
    TextView title;           // the application title, shown by boxes given none
    std::string_view command; // the installed command's name
    std::string_view version; // as the toolkit reports it
    // Reverse-DNS: names the desktop entry and the icon in the icon theme.
    std::string_view applicationId;
    // The icon's images built in, one a size: the window shows these.
    std::span<const IconImage> iconImages;
    Form& (*loadStartupForm)(); // creates the start-up window as its default instance
};

// Loads the start-up window, shows it and runs the message loop until no window is
// left, then ends the process. The command line is not read.
[[noreturn]] void startUp(const ProjectSettings& project);

} // namespace rt
