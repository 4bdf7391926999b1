// SPDX-License-Identifier: MIT
#include "runtime/palette.h"
#include "tests/support/raises.h"

#include <gtest/gtest.h>

namespace {

// Checks rt::paletteColour against a full table for the numbers 0 to 15, and its InvalidArgument
// error for numbers on either side.
TEST(Palette, HoldsTheClassicSixteenColoursWithRedInTheLowByte) {
    // Entry 12, 0x0000FF, is therefore full red, and entry 9, 0xFF0000, full blue.
    const rt::Colour expected[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    for (std::int16_t number = 0; number < 16; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(rt::paletteColour(number), expected[number]);
    }
}

TEST(Palette, RejectsNumbersOutsideIt) {
    // The nearest number on each side, and the type's largest.
    for (std::int16_t number : {std::int16_t{-1}, std::int16_t{16}, std::int16_t{32767}}) {
        EXPECT_TRUE(testsupport::raises(rt::ErrorNumber::InvalidArgument, [&] {
            rt::paletteColour(number);
        })) << number;
    }
}

} // namespace
