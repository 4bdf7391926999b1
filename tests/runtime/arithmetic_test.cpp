// SPDX-License-Identifier: MIT
#include "runtime/arithmetic.h"
#include "tests/support/raises.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using rt::Tagged;
using Type = Tagged::Type;

// Checks sums and products of tagged integers, their conversion to single and the rounding of
// doubles to 16 bits, with fixed values placed on and just past the edges of each range. The
// arithmetic tests walk tables whose rows carry the operation as a function pointer beside its
// operands, so one loop serves both add and multiply. Operands need an exact width, because the
// width of the result depends on it; a bare literal would be an int.
constexpr std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

struct Case {
    const char* name;
    Tagged (*operation)(const Tagged&, const Tagged&);
    Tagged left;
    Tagged right;
    Type type;
    // Wide enough for either result type, so the width itself is checked only through `type`.
    std::int32_t value;
};

// The exact result decides the width, not the operands alone: 10 + 32760 = 32770 is past 32767 and
// becomes Int32, while -128 * 256 = -32768 still fits Int16. One 32-bit operand makes even 1 + 1
// an Int32.
TEST(TaggedArithmetic, StaysNarrowWhileItFitsAndWidensBeyond) {
    const Case cases[] = {
        {"16-bit sum at the top", rt::add, i16(32766), i16(1), Type::Int16, 32767},
        {"16-bit sum past the top", rt::add, i16(32767), i16(1), Type::Int32, 32768},
        {"16-bit sum at the bottom", rt::add, i16(-32767), i16(-1), Type::Int16, -32768},
        {"16-bit sum past the bottom", rt::add, i16(-32768), i16(-1), Type::Int32, -32769},
        {"x at counter 1091", rt::add, i16(10), i16(32730), Type::Int16, 32740},
        {"x at counter 1092", rt::add, i16(10), i16(32760), Type::Int32, 32770},
        {"product that fits", rt::multiply, i16(30), i16(1092), Type::Int16, 32760},
        {"product past the top", rt::multiply, i16(30), i16(1093), Type::Int32, 32790},
        {"product at the bottom", rt::multiply, i16(-128), i16(256), Type::Int16, -32768},
        {"32-bit operand keeps it wide", rt::add, std::int32_t{1}, i16(1), Type::Int32, 2},
        {"empty counts as 16-bit zero", rt::add, Tagged(), i16(7), Type::Int16, 7},
        {"32-bit sum at the top", rt::add, std::int32_t{2147483646}, i16(1), Type::Int32,
         2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tagged result = c.operation(c.left, c.right);
        EXPECT_EQ(result.type(), c.type);
        EXPECT_EQ(result.integer(), c.value);
    }
}

// There is no wider integer to move to after 32 bits: 65536 * 32768 is 2147483648, one past the
// top. A single is refused even when it holds a whole number, as 1.0 does.
TEST(TaggedArithmetic, RaisesOverflowPast32BitsAndTypeMismatchForNonIntegers) {
    const struct {
        const char* name;
        Tagged (*operation)(const Tagged&, const Tagged&);
        Tagged left;
        Tagged right;
        rt::ErrorNumber error;
    } cases[] = {
        {"sum", rt::add, std::int32_t{2147483647}, i16(1), rt::ErrorNumber::Overflow},
        {"difference", rt::add, std::int32_t{-2147483647 - 1}, i16(-1), rt::ErrorNumber::Overflow},
        {"product", rt::multiply, std::int32_t{65536}, std::int32_t{32768},
         rt::ErrorNumber::Overflow},
        {"text", rt::add, Tagged(u"1"), i16(1), rt::ErrorNumber::TypeMismatch},
        {"single", rt::multiply, i16(1), Tagged(1.0f), rt::ErrorNumber::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is dropped, since only the raised error counts.
        EXPECT_TRUE(testsupport::raises(c.error, [&] { c.operation(c.left, c.right); }));
    }
}

TEST(ToSingle, ConvertsIntegersToTheNearestSingle) {
    EXPECT_EQ(rt::toSingle(i16(5170)), 5170.0f);
    EXPECT_EQ(rt::toSingle(std::int32_t{32770}), 32770.0f);
    // 16777217 is 2^24 + 1, halfway between the neighbouring singles 16777216 and 16777218.
    EXPECT_EQ(rt::toSingle(std::int32_t{16777217}), 16777216.0f); // ties to even
    EXPECT_EQ(rt::toSingle(Tagged()), 0.0f);
}

// 0.49999999999999994 is the largest double below one half; adding 0.5 and taking the floor would
// wrongly give 1. -32768.5 is a tie that goes to the even -32768 and so stays in range.
TEST(RoundToInt16, RoundsHalvesToEven) {
    const struct {
        double value;
        std::int16_t rounded;
    } cases[] = {
        {0.0, 0},
        {2.5, 2},
        {7.5, 8},
        {3.5, 4},
        {-2.5, -2},
        {0.49999999999999994, 0},
        {9.99999940395355224609375, 10},
        {32767.4, 32767},
        {-32768.4, -32768},
        {-32768.5, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rt::roundToInt16(c.value), c.rounded);
    }
}

TEST(RoundToInt16, RaisesOverflowOutside16BitsAndForNaN) {
    // The limits are judged after rounding: 32767.5 ties to the even 32768 and -32768.6 goes to
    // -32769, both just outside. NaN compares false with everything, so a check for too small or
    // too large alone would miss it.
    for (double value :
         {32767.5, -32768.6, 1e10, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(
            testsupport::raises(rt::ErrorNumber::Overflow, [&] { rt::roundToInt16(value); }));
    }
}

} // namespace
