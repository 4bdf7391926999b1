// SPDX-License-Identifier: MIT
// What the program offers assistive technology: the form as a window with its buttons in
// tab order, and a box as an alert with its visible parts only.
#pragma once

namespace rt::detail {

// Puts the program's accessible forms and boxes in place of the toolkit's, and has a
// window that was active before the toolkit's bridge to the accessibility bus came up
// announced once it is. Called once the toolkit's application object exists and before
// any widget is made (see the .cpp).
void installAccessibility();

} // namespace rt::detail
