// SPDX-License-Identifier: MIT
// Tagged integer arithmetic and the conversions between integers and floats.
#pragma once

#include "runtime/tagged.h"

#include <cstdint>

namespace rt {

// On tagged 16- and 32-bit integers (empty counts as 16-bit 0). The result is 16-bit
// when both operands are and it fits, 32-bit otherwise; past 32 bits it raises
// Overflow. Operands that are not integers raise TypeMismatch.
Tagged add(const Tagged& left, const Tagged& right);
Tagged multiply(const Tagged& left, const Tagged& right);

// The single-precision value of a tagged number, rounded to nearest.
float toSingle(const Tagged& number);

// The nearest 16-bit integer, exact halves to the even neighbour. Raises Overflow
// when that lies outside -32768..32767, or for a NaN.
std::int16_t roundToInt16(double value);

} // namespace rt
