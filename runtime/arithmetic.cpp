// SPDX-License-Identifier: MIT
#include "runtime/arithmetic.h"

#include "runtime/errors.h"

#include <cmath>
#include <limits>

namespace rt {
namespace {

// One tagged integer operation: the result is 16-bit when both operands are (or are
// empty) and it fits, 32-bit otherwise, and past 32 bits it overflows.
template <class CheckedOperation>
Tagged integerOperation(const Tagged& left, const Tagged& right, CheckedOperation operation,
                        std::string_view overflow) {
    const auto a = left.integer();
    const auto b = right.integer();
    // No value means the operand is not an integer. The code below reads both without another
    // check, so raise must not return.
    if (!a || !b) {
        raise(ErrorNumber::TypeMismatch, "integer arithmetic takes integers");
    }
    std::int32_t result = 0;
    if (operation(*a, *b, &result)) {
        raise(ErrorNumber::Overflow, overflow);
    }
    const bool bothNarrow =
        left.type() != Tagged::Type::Int32 && right.type() != Tagged::Type::Int32;
    if (bothNarrow && result >= std::numeric_limits<std::int16_t>::min() &&
        result <= std::numeric_limits<std::int16_t>::max()) {
        // The cast chooses the tag of the result. 30 * 172 = 5160 stays 16-bit, while 30 * 2000 =
        // 60000 widens to 32 instead of overflowing. A 32-bit operand keeps even a small result at
        // 32.
        return static_cast<std::int16_t>(result);
    }
    return result;
}

} // namespace

Tagged add(const Tagged& left, const Tagged& right) {
    return integerOperation(
        left, right,
        [](std::int32_t a, std::int32_t b, std::int32_t* sum) {
            // The builtin returns true on overflow, as integerOperation expects, and avoids
            // undefined signed overflow: 2147483647 + 1 raises.
            return __builtin_add_overflow(a, b, sum);
        },
        "the sum does not fit in 32 bits");
}

Tagged multiply(const Tagged& left, const Tagged& right) {
    return integerOperation(
        left, right,
        [](std::int32_t a, std::int32_t b, std::int32_t* product) {
            // 65536 * 32768 is 2147483648, one too many, and raises.
            return __builtin_mul_overflow(a, b, product);
        },
        "the product does not fit in 32 bits");
}

float toSingle(const Tagged& number) {
    if (number.type() == Tagged::Type::Single) {
        return number.single();
    }
    const auto integer = number.integer();
    if (!integer) {
        raise(ErrorNumber::TypeMismatch, "a number was expected");
    }
    // A single holds 24 significant bits, so larger integers may be rounded: 16777217 becomes
    // 16777216.
    return static_cast<float>(*integer);
}

std::int16_t roundToInt16(double value) {
    // nearbyint rounds in the current mode, which the program leaves at to-nearest-even.
    const double rounded = std::nearbyint(value);
    // Negating the range test also catches NaN, for which both comparisons are false. It follows
    // the rounding: 2.5 gives 2, but 32767.5 gives 32768 and overflows. The cast would be
    // undefined out of range.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        raise(ErrorNumber::Overflow, "the value does not fit in 16 bits");
    }
    return static_cast<std::int16_t>(rounded);
}

} // namespace rt
