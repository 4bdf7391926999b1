// SPDX-License-Identifier: MIT
#include "runtime/strings.h"
#include "tests/support/raises.h"

#include <gtest/gtest.h>

namespace {

using rt::Tagged;

// Pins down how rt::substring and rt::concat treat positions, lengths and spaces. Positions count
// from 1, so start 2 with length 3 skips the leading space of the sample and gives "123"; a table
// of such rows covers cuts that end early, and a second table covers the arguments that raise
// errors.
struct Case {
    const char* name;
    std::int32_t start;
    Tagged length;
    const char16_t* expected;
};

TEST(Substring, CutsByPosition) {
    const rt::Text text = u" 123456789";
    const Case cases[] = {
        {"inside", 2, std::int16_t{3}, u"123"},
        {"to the last character", 7, std::int16_t{4}, u"6789"},
        {"running past the end", 9, std::int16_t{4}, u"89"},
        {"at the end", 11, std::int16_t{1}, u""},
        {"far past the end", 1000, std::int16_t{4}, u""},
        {"length zero", 2, std::int16_t{0}, u""},
        {"32-bit length", 1, std::int32_t{100000}, u" 123456789"},
        {"length missing takes the rest", 8, Tagged::missing(), u"789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::substring(text, c.start, c.length), c.expected);
    }
}

TEST(Substring, RejectsAStartBelowOneAndANegativeLength) {
    // The last row shows that the length's type matters as well as its value: 1.0f would be in
    // range, yet it is a type mismatch.
    const struct {
        std::int32_t start;
        Tagged length;
        rt::ErrorNumber error;
    } rejected[] = {
        {0, std::int16_t{1}, rt::ErrorNumber::InvalidArgument},
        {-5, std::int16_t{1}, rt::ErrorNumber::InvalidArgument},
        {1, std::int16_t{-1}, rt::ErrorNumber::InvalidArgument},
        {1, Tagged(1.0f), rt::ErrorNumber::TypeMismatch},
    };
    for (const auto& r : rejected) {
        SCOPED_TRACE(r.start);
        EXPECT_TRUE(
            testsupport::raises(r.error, [&] { rt::substring(u"abc", r.start, r.length); }));
    }
}

TEST(Concat, JoinsLeftThenRight) {
    // Both spaces around the seam survive, one from each side, so nothing is trimmed or merged.
    EXPECT_EQ(rt::concat(u"150 lbs = ", u" 68.03893"), u"150 lbs =  68.03893");
    EXPECT_EQ(rt::concat(u"", u"x"), u"x");
    EXPECT_EQ(rt::concat(u"x", u""), u"x");
}

} // namespace
