// SPDX-License-Identifier: MIT
// The modal message box.
#pragma once

#include "runtime/tagged.h"

#include <cstdint>

namespace rt {

inline constexpr std::int32_t okOnly = 0; // the only buttons value the run-time offers
inline constexpr std::int32_t answerOk = 1;

// Shows `prompt` with an OK button and returns once the user has dismissed the box; no
// other window of the program takes input meanwhile. A missing title shows the
// application title. Raises TypeMismatch for a prompt or title that is not text, and
// InvalidArgument for buttons other than okOnly.
std::int32_t messageBox(const Tagged& prompt, std::int32_t buttons = okOnly,
                        const Tagged& title = Tagged::missing());

class RuntimeError;

// The engine's report of a run-time error that left a handler: a box that names the
// error, and the same line on standard error.
void reportRuntimeError(const RuntimeError& error);

} // namespace rt
