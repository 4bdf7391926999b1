// SPDX-License-Identifier: MIT
// What Kg and NumAverage must give for any argument, computed apart from the program with
// GNU MPFR, as their arithmetic is stated: the quotient or mean rounded to double
// precision, then to single precision with subnormals, ties to even; the floating-point
// error for an invalid operation, a division by zero or an overflow, and never otherwise.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <string>

class frmFunctionsInterface;

namespace valuecheck {

// What a call gave: a value, the floating-point error, or anything else (a failure
// status, another error, a changed argument, a result delivered beside the error).
struct Outcome {
    enum class Kind { Value, FloatingPointError, Wrong };
    Kind kind;
    float value = 0;
    std::string wrong; // what went wrong, for Kind::Wrong

    static Outcome of(float value) { return {Kind::Value, value, {}}; }
    static Outcome fault() { return {Kind::FloatingPointError, 0, {}}; }
};

// The same value bit for bit, except that any two NaNs are the same (and a NaN result
// must be a quiet one); or both the floating-point error.
bool same(const Outcome& expected, const Outcome& actual);
std::string describe(const Outcome& outcome);
std::string describe(float value);

bool isSignallingNaN(float value);

// MPFR's working variables, for one thread.
class Reference {
public:
    Reference();
    ~Reference();
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    Outcome kg(float lbs);
    Outcome average(float inpt1, float inpt2);
    // The single-precision value nearest the exact mean of two finite values.
    float nearestToExactMean(float inpt1, float inpt2);

private:
    mpfr_t first_, second_, single_; // single precision
    mpfr_t sum_, quotient_;          // double precision
    mpfr_t exact_;
};

// Calls through the window's interface, as the handlers do.
Outcome kgOf(frmFunctionsInterface& window, float lbs);
Outcome averageOf(frmFunctionsInterface& window, float inpt1, float inpt2);

} // namespace valuecheck
