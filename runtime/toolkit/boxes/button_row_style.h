// SPDX-License-Identifier: MIT
// The style of a box's row of buttons: the application's, with no icons on the buttons.
#pragma once

#include <memory>

class QStyle;

namespace rt::detail {

// The box's OK button has no icon. Where the style would give a dialog's buttons one,
// the button row would look it up in the icon theme and decode it for every box, only
// for the box to take it away again; this style, set on the row alone, says that its
// buttons have none, so none is made. It draws as the application's style does at the
// time it is made; boxes made after the application's style changes need a new one.
std::unique_ptr<QStyle> makeButtonRowStyle();

} // namespace rt::detail
