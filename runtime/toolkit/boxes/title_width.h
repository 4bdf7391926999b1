// SPDX-License-Identifier: MIT
// How wide a box must be for a window manager to show its whole title.
#pragma once

#include <QFont>
#include <QString>

namespace rt::detail {

// The font window managers draw titles in: the platform's title-bar font, bold as most
// title bars set it. Where the platform names none, Qt gives its default font, no smaller
// than usual title fonts.
QFont titleBarFont();

// The title in `font` beside the buttons window managers draw in a title bar (window
// menu, minimise, maximise and close; openbox draws all four on a box, maximise included,
// though the box's hints and fixed size keep it from being maximised), each about as wide
// as the bar is high, the bar about one and a half lines of its font high, and a line's
// height of padding around the title.
int measureTitleWidth(const QString& title, const QFont& font);

} // namespace rt::detail
