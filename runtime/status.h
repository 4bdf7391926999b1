// SPDX-License-Identifier: MIT
// Status codes of calls through a window's interface, and the truth value.
//
// A call through an interface returns a 32-bit status beside its result: zero or
// positive is success, negative is failure. The caller reads the result only after
// success and turns a failure into a run-time error (see errors.h, checkCall).
#pragma once

#include <cstdint>

namespace rt {

using Status = std::int32_t;

inline constexpr Status success = 0;
inline constexpr Status failure = -1; // the member could not complete
inline constexpr Status invalidArgumentStatus =
    -2; // a platform member was given an argument it rejects

constexpr bool succeeded(Status status) { return status >= 0; }

// A truth value is 16 bits wide: true is all bits set, false is zero, and any
// non-zero value tests as true.
using Bool = std::int16_t;
inline constexpr Bool True = -1;
inline constexpr Bool False = 0;

} // namespace rt
