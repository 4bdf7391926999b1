// SPDX-License-Identifier: MIT
#include "runtime/counted_loop.h"

#include "runtime/arithmetic.h"
#include "runtime/errors.h"

namespace rt {
namespace {

// The counter, the end and the step are all read through here, so a value with no integer form
// raises TypeMismatch before it is compared.
std::int32_t integerOf(const Tagged& value) {
    const auto integer = value.integer();
    if (!integer) {
        raise(ErrorNumber::TypeMismatch, "a counted loop counts in integers");
    }
    return *integer;
}

// A copy of the integer's value, never of a reference, keeping its width.
Tagged valueOf(const Tagged& value) {
    const std::int32_t integer = integerOf(value);
    if (value.type() == Tagged::Type::Int32) {
        return integer;
    }
    return static_cast<std::int16_t>(integer);
}

} // namespace

bool CountedLoop::start(Tagged& counter, const Tagged& first, const Tagged& end,
                        const Tagged& step) {
    // The end and the step are read before the counter is written, so the counter may itself be
    // passed as either of them.
    end_ = valueOf(end);
    step_ = valueOf(step);
    counter = valueOf(first);
    return within(counter);
}

bool CountedLoop::advance(Tagged& counter) const {
    // With an end of 2147483647 and a step of 1, the body runs at the end value and this addition
    // then raises Overflow.
    counter = add(counter, step_);
    return within(counter);
}

bool CountedLoop::within(const Tagged& counter) const {
    const std::int32_t value = integerOf(counter);
    // From 1 to 10 by 4 the body sees 1, 5 and 9, and the counter is left at 13. A step of zero
    // never moves it.
    return integerOf(step_) >= 0 ? value <= integerOf(end_) : value >= integerOf(end_);
}

} // namespace rt
