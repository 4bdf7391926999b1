// SPDX-License-Identifier: MIT
// What the window system under the toolkit does that the program's windows allow for.
#pragma once

class QMargins;
class QString;
class QWidget;

namespace rt::detail {

// Whether the toolkit paces drawing by the compositor's frame callbacks, which it answers
// on a thread of its own: on Wayland.
bool framesPacedByCallbacks();

// Whether the toolkit draws the title bars of `platform`'s windows itself, as it does on
// Wayland where the compositor leaves them to it (GNOME's mutter, KWin 6 without a
// decoration of its own): there a shown window's frame has a top margin, the toolkit's
// bar. A compositor that draws them (sway, KWin 5) leaves the frame without margins; on
// X11 the window manager draws them, whatever margins it tells of.
bool toolkitDrawsTitleBars(const QString& platform, const QMargins& shownWindowFrame);

// Whether the toolkit would draw the title bar of a box of `window` (shown).
bool toolkitDrawsTitleBarsOf(const QWidget* window);

} // namespace rt::detail
