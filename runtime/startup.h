// Start-up: the toolkit, the start-up window and the message loop.
#pragma once

#include "runtime/text.h"

#include <span>
#include <string_view>

namespace rt {

class Form;

// The bytes of an image file built into the program, such as a PNG.
using ImageFile = std::span<const unsigned char>;

struct ProjectSettings {
    TextView title;           // the application title, shown by boxes given none
    std::string_view command; // the installed command's name
    std::string_view version; // as the toolkit reports it
    // Reverse-DNS: names the desktop entry and the icon in the icon theme.
    std::string_view applicationId;
    // The icon's images built in, one a size: the window shows these.
    std::span<const ImageFile> iconImages;
    Form& (*loadStartupForm)(); // creates the start-up window as its default instance
};

// Loads the start-up window, shows it and runs the message loop until no window is
// left, then ends the process. The command line is not read.
[[noreturn]] void startUp(const ProjectSettings& project);

} // namespace rt
