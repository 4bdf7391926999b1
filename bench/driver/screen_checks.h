// SPDX-License-Identifier: MIT
// What "drawn" means on the screen, read from a window's pixels: the window's buttons
// with their captions, a message box with its text and its OK button, and the Lines
// drawing. Both programs use the same style, so the same checks hold for both.
#pragma once

#include "x_session.h"

namespace bench {

// The window's four buttons, left to right, in pixels of its client area.
struct ButtonPlace {
    const char* caption;
    int left;
};
inline constexpr ButtonPlace buttonPlaces[] = {
    {"Average", 8}, {"Kilograms", 96}, {"Lines", 184}, {"Format", 272}};
inline constexpr int buttonTop = 16;
inline constexpr int buttonWidth = 73;
inline constexpr int buttonHeight = 33;

// The window has its background and a caption inside each button.
bool buttonsDrawn(const Image& window);
// A box of light background with text in its upper half (the prompt) and in its lower
// half (OK); an unpainted window shows what was beneath it, which is not that.
bool boxDrawn(const Image& box);
// Whether `image` shows the dark pixels of `drawn` (text, captions and frames), in its
// upper and its lower half each, where `drawn` shows them and nearly nowhere else: what
// was beneath a box does not, and a focus frame drawn later changes no dark pixel.
bool sameTextShown(const Image& image, const Image& drawn);
// How many of the 172 lines differ from the background at mid-height.
int linesShown(const Image& window);

} // namespace bench
