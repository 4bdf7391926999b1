// SPDX-License-Identifier: MIT
// The font set kept in step with the fonts and texts the toolkit shows while it runs.
#pragma once

class QApplication;

namespace rt::detail {

// Watches `application`'s events for as long as it runs: where the fonts shown change
// (the desktop's or a kind of widget's font, or the theme) or a widget is about to show a
// text, the narrowed font set follows (followTheFontsShown, keepTheFacesFor).
void watchTheFontsShown(QApplication& application);

} // namespace rt::detail
