// SPDX-License-Identifier: MIT
// Testing a computation for floating-point faults.
//
// A function clears the exception flags, computes, and asks whether the invalid,
// division-by-zero or overflow flag went up; underflow, inexact and denormal are not
// faults. The compiler knows nothing of the flags, so without help it would compute
// before the clear, after the test, or not at all: operand() pins each input after the
// clear and result() pins the result before the test. The project builds with
// -fsignaling-nans and -ffp-contract=off so that signalling NaNs and single roundings
// survive -O2.
//
//     FloatingPointCheck fpu;                                   // flags cleared
//     const float kg = fpu.result(static_cast<float>(fpu.operand(lbs) / 2.20462));
#pragma once

#include <cfenv>

namespace rt {

class FloatingPointCheck {
public:
    FloatingPointCheck() noexcept { std::feclearexcept(FE_ALL_EXCEPT); }

    template <class T> T operand(T value) noexcept {
        pin(value);
        return value;
    }

    // Raises the floating-point error if the computation of `value` faulted.
    template <class T> T result(T value) {
        pin(value);
        raiseOnFault();
        return value;
    }

private:
    template <class T> static void pin(T& value) noexcept {
#if defined(__x86_64__) || defined(__i386__)
        asm volatile("" : "+x"(value) : : "memory");
#else
        asm volatile("" : "+m"(value) : : "memory");
#endif
    }
    static void raiseOnFault();
};

} // namespace rt
