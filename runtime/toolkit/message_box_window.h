// SPDX-License-Identifier: MIT
// The toolkit's side of a message box: the modal window on the screen.
#pragma once

#include "runtime/toolkit/box_display.h"

namespace rt::detail {

// Shows `box` as a modal box of the window whose handler runs, wide enough for its
// whole title and offering screen readers its visible parts only; returns once the user
// has dismissed it.
void showBoxOnScreen(const BoxContent& box);

} // namespace rt::detail
