// SPDX-License-Identifier: MIT
// The toolkit's messages: which the program prints, and which tell of a lost display.
#pragma once

#include <string_view>

namespace rt::detail {

// From now on, for the program's life, every message of the toolkit's is printed as it
// comes, by the toolkit's own handler, so that it still counts towards QT_FATAL_WARNINGS
// and QT_FATAL_CRITICALS; but for the warnings listed in toolkit_messages.cpp, which tell
// of nothing wrong, and for a display that cannot be had or is lost, which ends the
// program as display_failure.h says.
void handleToolkitMessages(std::string_view command);

} // namespace rt::detail
