// SPDX-License-Identifier: MIT
#include "runtime/errors.h"

#include "runtime/form.h"

#include <array>
#include <cfenv>

namespace rt {
namespace {

struct ErrorMessage {
    ErrorNumber number;
    std::string_view message;
};

// Looked up by number, not by position, so the order of the rows is free.
constexpr std::array errorMessages{
    ErrorMessage{ErrorNumber::Overflow, "Overflow"},
    ErrorMessage{ErrorNumber::TypeMismatch, "Type mismatch"},
    ErrorMessage{ErrorNumber::InvalidArgument, "Invalid argument"},
    ErrorMessage{ErrorNumber::FloatingPoint, "Floating-point error"},
    ErrorMessage{ErrorNumber::FailedCall, "Call failed"},
    ErrorMessage{ErrorNumber::OutOfMemory, "Out of memory"},
    ErrorMessage{ErrorNumber::Internal, "Internal error"},
};

// A linear search over the table. A number without a row still yields a text, so a new ErrorNumber
// needs its row here to be reported by name.
std::string_view messageOf(ErrorNumber number) {
    for (const ErrorMessage& entry : errorMessages) {
        if (entry.number == number) {
            return entry.message;
        }
    }
    return "Unknown error";
}

} // namespace

// A TypeMismatch with a detail reads "Run-time error 2: Type mismatch: a number was expected";
// without one it ends after "Type mismatch".
std::string RuntimeError::report() const {
    return "Run-time error " + std::to_string(static_cast<std::int32_t>(number_)) + ": " + what();
}

RuntimeError runtimeError(ErrorNumber number, std::string_view detail) {
    std::string description(messageOf(number));
    if (!detail.empty()) {
        description.append(": ").append(detail);
    }
    return RuntimeError(number, description);
}

void raise(ErrorNumber number, std::string_view detail) { throw runtimeError(number, detail); }

// The detail has the form "window.member returned N", with the status in decimal.
void raiseFailedCall(Status status, const Form& form, std::string_view member) {
    std::string detail(form.name());
    detail.append(".").append(member).append(" returned ").append(std::to_string(status));
    raise(ErrorNumber::FailedCall, detail);
}

// When several flags are set, one error is raised and the later flags go unmentioned: with both
// FE_INVALID and FE_OVERFLOW set, the detail is "invalid operation".
void raiseFloatingPointError(int flags) {
    // Named in order of precedence: an invalid operation is the root of what follows it.
    if (flags & FE_INVALID) {
        raise(ErrorNumber::FloatingPoint, "invalid operation");
    }
    if (flags & FE_DIVBYZERO) {
        raise(ErrorNumber::FloatingPoint, "division by zero");
    }
    // Reached when neither flag above is set. raiseOnFault() tests three flags and calls this with
    // at least one of them, so overflow is what remains.
    raise(ErrorNumber::FloatingPoint, "overflow");
}

} // namespace rt
