// SPDX-License-Identifier: MIT
// Comparing floats bit for bit, and the special values the tests need.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace testsupport {

inline std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The same bits, or both NaN: a NaN's payload is not part of a result.
inline ::testing::AssertionResult sameFloat(float actual, float expected) {
    if (std::isnan(expected) ? std::isnan(actual) : bitsOf(actual) == bitsOf(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << actual << " (0x" << std::hex << bitsOf(actual) << "), expected " << expected
           << " (0x" << bitsOf(expected) << ")";
}

inline constexpr float largest = std::numeric_limits<float>::max();
inline constexpr float smallestSubnormal = std::numeric_limits<float>::denorm_min();
inline constexpr float infinity = std::numeric_limits<float>::infinity();
inline constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();
inline const float signallingNaN = std::numeric_limits<float>::signaling_NaN();

} // namespace testsupport
