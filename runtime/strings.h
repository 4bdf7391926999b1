// SPDX-License-Identifier: MIT
// Substrings and concatenation of texts, by character position.
#pragma once

#include "runtime/tagged.h"
#include "runtime/text.h"

#include <cstdint>

namespace rt {

// Up to `length` characters from position `start` (counted from 1); fewer at the
// text's end, none past it. A missing length takes the rest. Raises InvalidArgument
// for a start below 1 or a negative length.
Text substring(const Text& text, std::int32_t start, const Tagged& length);

Text concat(TextView left, TextView right);

} // namespace rt
