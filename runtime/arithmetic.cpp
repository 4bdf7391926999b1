#include "runtime/arithmetic.h"

#include "runtime/errors.h"

#include <cmath>
#include <limits>

namespace rt {
namespace {

struct Operands {
    std::int32_t left;
    std::int32_t right;
    bool bothNarrow; // both 16-bit (or empty): the result stays 16-bit if it fits
};

Operands integerOperands(const Tagged& left, const Tagged& right) {
    const auto a = left.integer();
    const auto b = right.integer();
    if (!a || !b) {
        raise(ErrorNumber::TypeMismatch, "integer arithmetic takes integers");
    }
    return {*a, *b, left.type() != Tagged::Type::Int32 && right.type() != Tagged::Type::Int32};
}

Tagged narrowest(std::int32_t value, bool narrowAllowed) {
    if (narrowAllowed && value >= std::numeric_limits<std::int16_t>::min() &&
        value <= std::numeric_limits<std::int16_t>::max()) {
        return static_cast<std::int16_t>(value);
    }
    return value;
}

} // namespace

Tagged add(const Tagged& left, const Tagged& right) {
    const Operands operands = integerOperands(left, right);
    std::int32_t sum = 0;
    if (__builtin_add_overflow(operands.left, operands.right, &sum)) {
        raise(ErrorNumber::Overflow, "the sum does not fit in 32 bits");
    }
    return narrowest(sum, operands.bothNarrow);
}

Tagged multiply(const Tagged& left, const Tagged& right) {
    const Operands operands = integerOperands(left, right);
    std::int32_t product = 0;
    if (__builtin_mul_overflow(operands.left, operands.right, &product)) {
        raise(ErrorNumber::Overflow, "the product does not fit in 32 bits");
    }
    return narrowest(product, operands.bothNarrow);
}

float toSingle(const Tagged& number) {
    if (number.type() == Tagged::Type::Single) {
        return number.single();
    }
    const auto integer = number.integer();
    if (!integer) {
        raise(ErrorNumber::TypeMismatch, "a number was expected");
    }
    return static_cast<float>(*integer);
}

std::int16_t roundToInt16(double value) {
    // nearbyint rounds in the current mode, which the program leaves at to-nearest-even.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        raise(ErrorNumber::Overflow, "the value does not fit in 16 bits");
    }
    return static_cast<std::int16_t>(rounded);
}

} // namespace rt
