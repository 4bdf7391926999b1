// SPDX-License-Identifier: MIT
// Twips, the unit of every window, control and drawing coordinate: 1/1440 inch.
#pragma once

#include <cmath>
#include <cstdint>

namespace rt {

using Twips = std::int32_t;

inline constexpr int twipsPerPixel = 15; // at 96 dpi; Qt scales logical pixels beyond that

// The one mapping from twips to logical pixels: to the nearest pixel, halves away from
// zero, at `scale` times 1 pixel to 15 twips (a form whose captions need more room has a
// scale above 1; see caption_room.h). Coordinates far off any screen are held at +-2^20
// pixels, where they stay off it.
inline int pixelsFromTwips(double twips, double scale = 1.0) {
    constexpr double farthest = 1 << 20;
    const double pixels = std::round(twips * scale / twipsPerPixel);
    if (!(pixels > -farthest)) {
        return -static_cast<int>(farthest);
    }
    return pixels < farthest ? static_cast<int>(pixels) : static_cast<int>(farthest);
}

} // namespace rt
