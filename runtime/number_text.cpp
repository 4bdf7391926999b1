// SPDX-License-Identifier: MIT
#include "runtime/number_text.h"

#include "runtime/errors.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rt {
namespace {

constexpr int significantDigits = 7;
constexpr int lowestPlainExponent = -4;
// This is 6: a number with seven integer digits is the longest written plainly, since an eighth
// would lie beyond the rounded precision.
constexpr int highestPlainExponent = significantDigits - 1;

Text fromAscii(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

// The magnitude of a finite non-zero value, rounded to 7 significant digits and laid out
// as C's %.7G lays it out. std::to_chars rounds the exact binary value, ties to even, and
// knows nothing of locales.
std::string magnitudeDigits(double magnitude) {
    // Seven digits, the point and an exponent such as "e-308" take at most 13 characters, so the
    // conversion cannot run out of room.
    char buffer[32];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                         std::chars_format::scientific, significantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(converted.ptr - buffer));

    // scientific reads "d.dddddde±XX".
    const std::size_t e = scientific.find('e');
    // The point is dropped and the exponent kept apart: 1234.5 arrives as "1.234500e+03" and gives
    // the digits 1234500 with exponent 3.
    std::string digits;
    digits += scientific[0];
    digits.append(scientific.substr(2, e - 2));
    int exponent = 0;
    const char* exponentText = scientific.data() + e + 1;
    // std::from_chars accepts a leading minus but not a plus.
    if (*exponentText == '+') {
        ++exponentText;
    }
    std::from_chars(exponentText, scientific.data() + scientific.size(), exponent);

    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    // The exponent is the one after rounding. The float nearest 0.0001 lies just below it, but
    // rounds to 1.000000e-04 and so is written plainly as "0.0001".
    if (exponent < lowestPlainExponent || exponent > highestPlainExponent) {
        std::string text(1, digits[0]);
        if (digits.size() > 1) {
            text.append(".").append(digits, 1);
        }
        // The exponent has at least two digits: ten million becomes "1E+07".
        const int size = std::abs(exponent);
        text.append(exponent < 0 ? "E-" : "E+").append(size < 10 ? "0" : "");
        return text.append(std::to_string(size));
    }
    if (exponent < 0) {
        // For 0.00125 the exponent is -3, so two zeros go between the point and the digits 125.
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    // Puts back zeros that were stripped from the integer part: 1500 has the digits 15 and needs
    // four places.
    if (digits.size() <= integerDigits) {
        return digits + std::string(integerDigits - digits.size(), '0');
    }
    // 12.5 has the digits 125 and exponent 1, so the point goes after the second digit.
    return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

Text singleToText(float value) {
    if (std::isnan(value)) {
        return u" NaN";
    }
    const std::string sign = value < 0 ? "-" : " ";
    if (std::isinf(value)) {
        return fromAscii(sign + "Infinity");
    }
    if (value == 0) {
        return u" 0";
    }
    // The sign is already written, so only the magnitude is passed on. Widening to double is exact
    // and adds no second rounding.
    return fromAscii(sign + magnitudeDigits(std::fabs(static_cast<double>(value))));
}

Text integerToText(std::int32_t value) {
    // std::to_string writes the minus itself, so only the blank is added here.
    return fromAscii((value < 0 ? "" : " ") + std::to_string(value));
}

} // namespace

Text numberToText(const Tagged& number) {
    if (number.type() == Tagged::Type::Single) {
        return singleToText(number.single());
    }
    if (const auto integer = number.integer()) {
        return integerToText(*integer);
    }
    raise(ErrorNumber::TypeMismatch, "a number was expected");
}

} // namespace rt
