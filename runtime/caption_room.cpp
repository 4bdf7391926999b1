// SPDX-License-Identifier: MIT
#include "runtime/caption_room.h"

#include <algorithm>

namespace rt {
namespace {

// The factor at which `twips` come out as `pixels` logical pixels: a button of that many
// twips then maps onto exactly those pixels, as pixelsFromTwips rounds.
double scaleToCover(int pixels, Twips twips) {
    if (twips <= 0) {
        return 1.0; // a button of no size holds no caption at any factor
    }
    return static_cast<double>(pixels) * twipsPerPixel / twips;
}

} // namespace

double captionScale(std::span<const CaptionRoom> buttons) {
    double scale = 1.0;
    for (const CaptionRoom& button : buttons) {
        scale = std::max(
            {scale, scaleToCover(button.captionWidth + button.marginWidth, button.buttonWidth),
             scaleToCover(button.captionHeight + button.marginHeight, button.buttonHeight)});
    }
    return scale;
}

} // namespace rt
