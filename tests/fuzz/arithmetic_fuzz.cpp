// SPDX-License-Identifier: MIT
// Tagged addition and multiplication against 64-bit arithmetic: the exact result, 16-bit
// when both operands are 16-bit (or empty) and it fits, 32-bit when it fits there,
// Overflow beyond; TypeMismatch for an operand that is no integer.
//
// Input: the operation (one byte: even adds, odd multiplies), the two operands' kinds (a
// byte each), then their values (32 bits each).
#include "runtime/arithmetic.h"
#include "tests/fuzz/fuzz_input.h"

#include <limits>

namespace {

using fuzzsupport::AnyTagged;

struct Expected {
    std::optional<rt::ErrorNumber> error;
    rt::Tagged::Type type = rt::Tagged::Type::Empty;
    std::int64_t value = 0;
};

template <class T> bool fits(std::int64_t value) {
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

Expected reference(bool adding, const AnyTagged& left, const AnyTagged& right) {
    const auto a = left.integer();
    const auto b = right.integer();
    if (!a || !b) {
        return {rt::ErrorNumber::TypeMismatch};
    }
    const std::int64_t exact = adding ? *a + *b : *a * *b;
    if (!fits<std::int32_t>(exact)) {
        return {rt::ErrorNumber::Overflow};
    }
    const bool narrow = !left.is32Bit() && !right.is32Bit() && fits<std::int16_t>(exact);
    return {std::nullopt, narrow ? rt::Tagged::Type::Int16 : rt::Tagged::Type::Int32, exact};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const bool adding = input.take<std::uint8_t>() % 2 == 0;
    const auto leftKind = input.take<std::uint8_t>();
    const auto rightKind = input.take<std::uint8_t>();
    AnyTagged left(leftKind, input.take<std::int32_t>());
    AnyTagged right(rightKind, input.take<std::int32_t>());

    const Expected expected = reference(adding, left, right);
    rt::Tagged result;
    const auto error = fuzzsupport::errorOf([&] {
        result = adding ? rt::add(left.tagged(), right.tagged())
                        : rt::multiply(left.tagged(), right.tagged());
    });
    const std::string what = std::string(adding ? "sum" : "product") + " of " +
                             std::to_string(left.integer().value_or(0)) + " and " +
                             std::to_string(right.integer().value_or(0));
    if (error != expected.error) {
        fuzzsupport::mismatch(what + ": the errors differ");
    }
    if (!error && (result.type() != expected.type || result.isReference() ||
                   result.integer() != expected.value)) {
        fuzzsupport::mismatch(what + ": " + std::to_string(result.integer().value_or(0)) +
                              ", expected " + std::to_string(expected.value));
    }
    return 0;
}
