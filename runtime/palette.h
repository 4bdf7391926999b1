// SPDX-License-Identifier: MIT
// Colour values and the fixed 16-colour palette.
#pragma once

#include <cstdint>

namespace rt {

// 32-bit RGB with red in the low byte: 0x00BBGGRR.
using Colour = std::uint32_t;

// Entry 0..15 of the classic 16-colour palette, black, navy, green, teal, maroon,
// purple, olive, silver, grey, blue, lime, aqua, red, fuchsia, yellow, white.
// Raises InvalidArgument outside it.
Colour paletteColour(std::int16_t number);

} // namespace rt
