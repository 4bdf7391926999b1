// SPDX-License-Identifier: MIT
#include "runtime/number_text.h"
#include "tests/support/bits.h"
#include "tests/support/raises.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

using rt::Tagged;
using testsupport::infinity;

// Runs rt::numberToText over a table of floats, integers and the empty value, then over a
// reference, a German locale and values that are no number. Plain numbers convert to Tagged on
// their way into the table, so one loop serves every kind.
struct Case {
    const char* name;
    Tagged number;
    const char16_t* text;
};

// Zero and NaN take the leading space whatever their sign. Floats keep at most seven significant
// digits, and the exponent that picks plain or scientific form is that of the rounded value:
// 0.0001f is really about 9.9999997E-05, but rounds to 1.000000E-04 and so stays plain.
const Case cases[] = {
    {"average", 20.5f, u" 20.5"},
    {"kilograms", 68.03893280029296875f, u" 68.03893"},
    {"negative", -4.5f, u"-4.5"},
    {"zero", 0.0f, u" 0"},
    {"negative zero", -0.0f, u" 0"},
    {"integral", 100.0f, u" 100"},
    {"seven digits plain", 9999999.0f, u" 9999999"},
    {"exponent 6 plain", 1000000.0f, u" 1000000"},
    {"exponent 7 scientific", 10000000.0f, u" 1E+07"},
    {"decimal tie to even, down", 1234566.5f, u" 1234566"},
    {"decimal tie to even, up", 1234567.5f, u" 1234568"},
    {"rounding carries into the exponent", 9999999.5f, u" 1E+07"},
    {"nearest to 0.0001", 0.0001f, u" 0.0001"},
    {"exponent -5 scientific", 0.00001f, u" 1E-05"},
    {"fraction below one", 0.15625f, u" 0.15625"},
    {"largest finite", testsupport::largest, u" 3.402823E+38"},
    {"lowest finite", -testsupport::largest, u"-3.402823E+38"},
    {"smallest subnormal", testsupport::smallestSubnormal, u" 1.401298E-45"},
    {"infinity", infinity, u" Infinity"},
    {"minus infinity", -infinity, u"-Infinity"},
    {"quiet NaN", testsupport::quietNaN, u" NaN"},
    {"negative NaN", -testsupport::quietNaN, u" NaN"},
    {"32-bit integer", std::int32_t{123456789}, u" 123456789"},
    {"32-bit lowest", std::int32_t{-2147483647 - 1}, u"-2147483648"},
    {"32-bit highest", std::int32_t{2147483647}, u" 2147483647"},
    {"16-bit negative", std::int16_t{-5}, u"-5"},
    {"16-bit zero", std::int16_t{0}, u" 0"},
    {"empty", Tagged(), u" 0"},
};

TEST(NumberToText, WritesEachKindOfNumber) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::numberToText(c.number), c.text);
    }
}

TEST(NumberToText, ReadsAReferenceWhenConverting) {
    std::int32_t ssnum = 1;
    const Tagged reference = Tagged::reference(ssnum);
    // Changed after the reference was made: a copy taken then would still give 1.
    ssnum = -123456789;
    EXPECT_EQ(rt::numberToText(reference), u"-123456789");
}

TEST(NumberToText, IgnoresTheLocale) {
    // German has a decimal comma, so locale-bound formatting would give 1234,5. The setting is
    // process-wide, hence the return to C before the check.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (build.sh test makes it)";
    const std::u16string text = rt::numberToText(1234.5f);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, u" 1234.5");
}

TEST(NumberToText, RaisesTypeMismatchForTextAndMissing) {
    // Text that reads as a number is refused too, and missing differs from empty, which gives 0.
    for (const Tagged& notANumber : {Tagged(u"12"), Tagged::missing()}) {
        EXPECT_TRUE(testsupport::raises(rt::ErrorNumber::TypeMismatch,
                                        [&] { rt::numberToText(notANumber); }));
    }
}

} // namespace
