// SPDX-License-Identifier: MIT
// Run-time errors: one exception type, raised only through raise().
//
// Every message lives in the table in errors.cpp. An error passes out of the routine
// in which it arises, releasing its temporaries on the way, and out of the click
// handler to the form engine, which reports it (form.cpp).
#pragma once

#include "runtime/status.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

class Form;

enum class ErrorNumber : std::int32_t {
    Overflow = 1,
    TypeMismatch = 2,
    InvalidArgument = 3,
    FloatingPoint = 4,
    FailedCall = 5,
    OutOfMemory = 6,
    Internal = 7, // something other than a run-time error left a handler
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorNumber number, const std::string& description)
        : std::runtime_error(description), number_(number) {}

    ErrorNumber number() const { return number_; }
    // "Run-time error N: description", as the user is shown it.
    std::string report() const;

private:
    ErrorNumber number_;
};

// The error with its table message, followed by ": detail" when a detail is given.
RuntimeError runtimeError(ErrorNumber number, std::string_view detail = {});

// Throws runtimeError(number, detail).
[[noreturn]] void raise(ErrorNumber number, std::string_view detail = {});

// A failed call through a window's interface: names the window, the member and the code.
[[noreturn]] void raiseFailedCall(Status status, const Form& form, std::string_view member);

// Raised when a computation set the invalid, division-by-zero or overflow flag;
// `flags` are the <cfenv> flags that were found set.
[[noreturn]] void raiseFloatingPointError(int flags);

inline void checkCall(Status status, const Form& form, std::string_view member) {
    if (!succeeded(status)) {
        raiseFailedCall(status, form, member);
    }
}

} // namespace rt
