// SPDX-License-Identifier: MIT
// Number-to-text conversion, the only way a number becomes text.
#pragma once

#include "runtime/tagged.h"
#include "runtime/text.h"

namespace rt {

// A sign position first (a blank for zero and above, "-" below zero), then the digits.
// Integers are written in full. A single-precision value is its exact binary value
// rounded to 7 significant digits (ties to even), trailing zeros removed, written
// plainly for decimal exponents -4 to 6 and as "d.ddddddE+NN" otherwise; infinities
// read "Infinity", any NaN reads "NaN", and negative zero reads " 0". The text does not
// depend on the user's locale. Raises TypeMismatch for text or a missing argument.
Text numberToText(const Tagged& number);

} // namespace rt
