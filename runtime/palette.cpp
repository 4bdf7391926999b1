// SPDX-License-Identifier: MIT
#include "runtime/palette.h"

#include "runtime/errors.h"

#include <array>

namespace rt {
namespace {

// Each component is widened to 32 bits before it is shifted. Navy, with blue 0x80, becomes
// 0x00800000, and maroon, with red 0x80, becomes 0x00000080.
constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour{red} | Colour{green} << 8 | Colour{blue} << 16;
}

// The position is the colour number, so the order of the rows must not change.
constexpr std::array<Colour, 16> palette{
    rgb(0x00, 0x00, 0x00), // black
    rgb(0x00, 0x00, 0x80), // navy
    rgb(0x00, 0x80, 0x00), // green
    rgb(0x00, 0x80, 0x80), // teal
    rgb(0x80, 0x00, 0x00), // maroon
    rgb(0x80, 0x00, 0x80), // purple
    rgb(0x80, 0x80, 0x00), // olive
    rgb(0xC0, 0xC0, 0xC0), // silver
    rgb(0x80, 0x80, 0x80), // grey
    rgb(0x00, 0x00, 0xFF), // blue
    rgb(0x00, 0xFF, 0x00), // lime
    rgb(0x00, 0xFF, 0xFF), // aqua
    rgb(0xFF, 0x00, 0x00), // red
    rgb(0xFF, 0x00, 0xFF), // fuchsia
    rgb(0xFF, 0xFF, 0x00), // yellow
    rgb(0xFF, 0xFF, 0xFF), // white
};

} // namespace

Colour paletteColour(std::int16_t number) {
    // Past this check the number is 0 to 15 and converts to an index unchanged. The message spells
    // out that range and has to follow the table's size.
    if (number < 0 || static_cast<std::size_t>(number) >= palette.size()) {
        raise(ErrorNumber::InvalidArgument, "palette colours are numbered 0 to 15");
    }
    return palette[static_cast<std::size_t>(number)];
}

} // namespace rt
