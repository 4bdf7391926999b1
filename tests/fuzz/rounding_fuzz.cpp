// SPDX-License-Identifier: MIT
// Rounding to a 16-bit integer against a rounding built from the integer part and the
// fraction: to the nearest integer, exact halves to the even one; Overflow outside
// -32768..32767 and for NaN.
//
// Input: a double's 64 bits.
#include "runtime/arithmetic.h"
#include "tests/fuzz/fuzz_input.h"

#include <cmath>

namespace {

// The nearest integer, halves to even, while |value| < 2^62; nothing beyond that, or
// for a NaN.
std::optional<std::int64_t> nearestInteger(double value) {
    if (!(std::fabs(value) < 0x1p62)) {
        return std::nullopt;
    }
    const double whole = std::floor(value);
    // Exact in the 64-bit significand of long double wherever the fraction can lie near
    // one half (it can be rounded only when it lies near one, for tiny negative values).
    const long double fraction = static_cast<long double>(value) - whole;
    auto lower = static_cast<std::int64_t>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && lower % 2 != 0)) {
        ++lower;
    }
    return lower;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const auto value = input.take<double>();

    const std::optional<std::int64_t> nearest = nearestInteger(value);
    const bool fits = nearest && *nearest >= -32768 && *nearest <= 32767;
    std::int16_t rounded = 0;
    const auto error = fuzzsupport::errorOf([&] { rounded = rt::roundToInt16(value); });
    char shown[64];
    std::snprintf(shown, sizeof shown, "%a", value);
    if (fits ? error.has_value() || rounded != *nearest : error != rt::ErrorNumber::Overflow) {
        fuzzsupport::mismatch(std::string("rounding ") + shown + " gave " +
                              (error ? "an error" : std::to_string(rounded)));
    }
    return 0;
}
