// SPDX-License-Identifier: MIT
// How far a form's twips grow so that every button's caption fits in its button.
//
// A form is laid out in twips, 15 to the logical pixel, while its captions are drawn in
// the desktop's interface font, which the user may have made larger. Where a caption with
// the style's margins around it is wider or taller than its button, every twip of the
// form covers more pixels: the window, each button's size and place, and the drawing all
// grow by one factor, just enough that the most crowded caption fits. Where every caption
// fits, the factor is exactly 1 and the form has its pixels at 15 twips to the pixel.
#pragma once

#include "runtime/twips.h"

#include <span>

namespace rt {

// One button's caption against its button: the button's size in twips, the rest in logical
// pixels.
struct CaptionRoom {
    Twips buttonWidth;
    Twips buttonHeight;
    int captionWidth;
    int captionHeight;
    int marginWidth; // what the style keeps free around a caption, both sides together
    int marginHeight;
};

// The factor by which the form's pixels per twip grow: 1 where every caption fits, else
// the smallest with which each button comes out, to the nearest pixel, at least as wide
// and as high as its caption with the margins.
double captionScale(std::span<const CaptionRoom> buttons);

} // namespace rt
