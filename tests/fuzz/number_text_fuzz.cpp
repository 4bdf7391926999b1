// SPDX-License-Identifier: MIT
// Number-to-text against C's %.7G, reshaped to the program's forms: a sign position
// (blank or "-"), "Infinity", "NaN", " 0" for negative zero; and the text read back must
// be the value rounded to 7 significant digits. Integers against their digits worked
// out by division.
//
// Input: one byte for the kind (single, 32-bit, 16-bit, or one of those by reference),
// then the value's bytes.
#include "runtime/number_text.h"
#include "tests/fuzz/fuzz_input.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

using fuzzsupport::ascii;
using fuzzsupport::mismatch;

std::string expectedSingleText(float value) {
    if (std::isnan(value)) {
        return " NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : " Infinity";
    }
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.7G", std::fabs(static_cast<double>(value)));
    return (value < 0 ? "-" : " ") + std::string(printed);
}

void checkSingle(float value, const rt::Text& text) {
    const std::string actual = ascii(text);
    const std::string expected = expectedSingleText(value);
    if (actual != expected) {
        mismatch("single " + std::to_string(value) + ": \"" + actual + "\", %.7G gives \"" +
                 expected + "\"");
    }
    if (!std::isfinite(value)) {
        return;
    }
    // Read back, the text is the value rounded to 7 significant digits.
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.6e", static_cast<double>(value));
    const double readBack = std::strtod(actual.c_str() + 1, nullptr) * (actual[0] == '-' ? -1 : 1);
    if (readBack != std::strtod(rounded, nullptr)) {
        mismatch("\"" + actual + "\" reads back as something other than " + rounded);
    }
}

void checkInteger(std::int64_t value, const rt::Text& text) {
    std::string digits;
    for (std::int64_t rest = value < 0 ? -value : value; digits.empty() || rest != 0; rest /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
    }
    const std::string expected = (value < 0 ? "-" : " ") + digits;
    if (ascii(text) != expected) {
        mismatch("integer " + std::to_string(value) + ": \"" + ascii(text) + "\", expected \"" +
                 expected + "\"");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C"); // the reference's %G writes the C locale's point
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const auto kind = input.take<std::uint8_t>() % 6;
    const auto raw = input.take<std::int32_t>();
    float single = 0;
    std::memcpy(&single, &raw, sizeof single);
    std::int32_t int32 = raw;
    auto int16 = static_cast<std::int16_t>(raw);
    switch (kind) {
    case 0:
        checkSingle(single, rt::numberToText(single));
        break;
    case 1:
        checkSingle(single, rt::numberToText(rt::Tagged::reference(single)));
        break;
    case 2:
        checkInteger(int32, rt::numberToText(int32));
        break;
    case 3:
        checkInteger(int32, rt::numberToText(rt::Tagged::reference(int32)));
        break;
    case 4:
        checkInteger(int16, rt::numberToText(int16));
        break;
    default:
        checkInteger(int16, rt::numberToText(rt::Tagged::reference(int16)));
        break;
    }
    return 0;
}
