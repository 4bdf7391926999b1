// SPDX-License-Identifier: MIT
#include "tests/values/value_reference.h"

#include "app/frmFunctionsInterface.h"
#include "runtime/errors.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace valuecheck {
namespace {

// Computes the expected results with MPFR and runs the program's own methods, giving both as an
// Outcome that same() can compare. On the reference side, operands are loaded, MPFR's flags
// cleared, and each step is rounded through inFormat; the flags gathered over all steps then
// decide between a value and a fault. On the program's side, outcomeOfCall turns status, exception
// and side effects into the same form. The flags and exponent range are MPFR's shared state, so
// the order of these steps matters.
struct Format {
    mpfr_prec_t precision;
    mpfr_exp_t emin; // MPFR's exponent of the smallest subnormal (significand in [1/2, 1))
    mpfr_exp_t emax;
};

// MPFR's significand lies in [1/2, 1), so the smallest double subnormal, 2^-1074, is 1/2 * 2^-1073
// and has exponent -1073; for single precision, 2^-149 gives -148.
constexpr Format binary64{53, -1073, 1024};
constexpr Format binary32{24, -148, 128};

// IEEE faults the reference found, in MPFR's flags.
struct Faults {
    bool invalid = false;
    bool overflow = false;
    bool divisionByZero = false;
    bool any() const { return invalid || overflow || divisionByZero; }
};

// Runs `operation` (which stores into `target` with the given rounding) in `format`'s
// exponent range and rounds the result as that format would, subnormals included.
template <class Operation> void inFormat(mpfr_t target, const Format& format, Operation operation) {
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    // Setting the precision discards the target's value, so the target must not also be an operand
    // of `operation`.
    mpfr_set_prec(target, format.precision);
    mpfr_set_emin(format.emin);
    mpfr_set_emax(format.emax);
    int ternary = operation(target);
    // The ternary value says which way the last rounding went. Handing it on lets
    // mpfr_subnormalize round to the fewer bits of a subnormal as if from the exact result, not
    // from one already rounded.
    ternary = mpfr_check_range(target, ternary, MPFR_RNDN);
    mpfr_subnormalize(target, ternary, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
}

// MPFR does not tell signalling NaNs from quiet ones, so the caller passes that in from the
// original floats. Infinity plus minus infinity sets the NaN flag with no NaN operand and is
// invalid; a quiet NaN plus one sets the same flag and is not.
Faults faultsAfter(bool signallingOperand, bool nanOperand) {
    Faults faults;
    // MPFR raises its NaN flag for every NaN result; IEEE calls it invalid only when no
    // operand was a NaN already, or when one was a signalling NaN.
    faults.invalid = signallingOperand || (mpfr_nanflag_p() && !nanOperand);
    faults.overflow = mpfr_overflow_p();
    faults.divisionByZero = mpfr_divby0_p();
    return faults;
}

Outcome outcomeOf(mpfr_t single, const Faults& faults) {
    if (faults.any()) {
        return Outcome::fault();
    }
    // Exact, as the value has already been rounded to single precision, subnormals included.
    return Outcome::of(mpfr_get_flt(single, MPFR_RNDN));
}

} // namespace

// All exponent bits set, a nonzero fraction and a clear quiet bit: 0x7F800001 passes, while
// 0x7F800000 (infinity) and 0x7FC00000 (quiet) do not.
bool isSignallingNaN(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0 &&
           (bits & 0x00400000u) == 0;
}

bool same(const Outcome& expected, const Outcome& actual) {
    if (expected.kind != actual.kind) {
        return false;
    }
    if (expected.kind != Outcome::Kind::Value) {
        // Two Wrong outcomes never match, even with equal text.
        return expected.kind == Outcome::Kind::FloatingPointError;
    }
    if (std::isnan(expected.value)) {
        return std::isnan(actual.value) && !isSignallingNaN(actual.value);
    }
    // Comparing bits keeps +0 and -0 apart, which == would not.
    return std::bit_cast<std::uint32_t>(expected.value) ==
           std::bit_cast<std::uint32_t>(actual.value);
}

std::string describe(float value) {
    char text[64];
    // Nine significant digits tell any two finite singles apart; the bits also show a NaN's
    // payload.
    std::snprintf(text, sizeof text, "%.9g (0x%08X)", static_cast<double>(value),
                  std::bit_cast<std::uint32_t>(value));
    return text;
}

std::string describe(const Outcome& outcome) {
    switch (outcome.kind) {
    case Outcome::Kind::Value:
        return describe(outcome.value);
    case Outcome::Kind::FloatingPointError:
        return "the floating-point error";
    case Outcome::Kind::Wrong:
        break;
    }
    return outcome.wrong;
}

Reference::Reference() {
    // The variable argument list ends at a null, which must be passed as an mpfr_ptr.
    mpfr_inits2(binary32.precision, first_, second_, single_, static_cast<mpfr_ptr>(nullptr));
    mpfr_inits2(binary64.precision, sum_, quotient_, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(exact_, 512); // holds the sum of any two singles exactly
}

Reference::~Reference() {
    mpfr_clears(first_, second_, single_, sum_, quotient_, exact_, static_cast<mpfr_ptr>(nullptr));
}

// Two roundings, to 53 bits and then to 24. The smallest subnormal, 2^-149, divided by 2.20462 is
// about 0.45 * 2^-149 and rounds to zero; that is a value and no fault, since underflow is not
// among the faults.
Outcome Reference::kg(float lbs) {
    constexpr double poundsPerKilogram = 2.20462;
    mpfr_set_flt(first_, lbs, MPFR_RNDN); // exact: the argument is single precision
    // Cleared after loading, so that only the arithmetic's flags count.
    mpfr_clear_flags();
    inFormat(quotient_, binary64,
             [&](mpfr_t q) { return mpfr_div_d(q, first_, poundsPerKilogram, MPFR_RNDN); });
    inFormat(single_, binary32, [&](mpfr_t s) { return mpfr_set(s, quotient_, MPFR_RNDN); });
    return outcomeOf(single_, faultsAfter(isSignallingNaN(lbs), std::isnan(lbs)));
}

Outcome Reference::average(float inpt1, float inpt2) {
    mpfr_set_flt(first_, inpt1, MPFR_RNDN);
    mpfr_set_flt(second_, inpt2, MPFR_RNDN);
    mpfr_clear_flags();
    // The sum has double's range, so the largest finite single averaged with itself does not
    // overflow and gives itself back.
    inFormat(sum_, binary64, [&](mpfr_t sum) { return mpfr_add(sum, first_, second_, MPFR_RNDN); });
    inFormat(quotient_, binary64,
             [&](mpfr_t mean) { return mpfr_div_ui(mean, sum_, 2, MPFR_RNDN); });
    inFormat(single_, binary32, [&](mpfr_t s) { return mpfr_set(s, quotient_, MPFR_RNDN); });
    const bool signalling = isSignallingNaN(inpt1) || isSignallingNaN(inpt2);
    const bool nan = std::isnan(inpt1) || std::isnan(inpt2);
    return outcomeOf(single_, faultsAfter(signalling, nan));
}

// Only the last step rounds, unlike average(). Bits from 2^127 down to 2^-149, plus a carry, need
// 278 places, well within the 512 of exact_, and halving changes just the exponent.
float Reference::nearestToExactMean(float inpt1, float inpt2) {
    mpfr_set_flt(first_, inpt1, MPFR_RNDN);
    mpfr_set_flt(second_, inpt2, MPFR_RNDN);
    mpfr_add(exact_, first_, second_, MPFR_RNDN);
    mpfr_div_2ui(exact_, exact_, 1, MPFR_RNDN);
    inFormat(single_, binary32, [&](mpfr_t s) { return mpfr_set(s, exact_, MPFR_RNDN); });
    return mpfr_get_flt(single_, MPFR_RNDN);
}

namespace {

// Runs one call with a marked result place; checks the status, the error's number, that
// no result is delivered beside the error and that the arguments are left as they were.
template <class Call>
Outcome outcomeOfCall(Call call, std::initializer_list<std::pair<const float*, float>> arguments) {
    // A result still holding this bit pattern after an exception shows that the call wrote nothing
    // to it.
    constexpr float untouched = -12345.0f;
    float result = untouched;
    Outcome outcome = Outcome::fault();
    try {
        const rt::Status status = call(result);
        outcome = status == rt::success
                      ? Outcome::of(result)
                      : Outcome{Outcome::Kind::Wrong, 0, "status " + std::to_string(status)};
    } catch (const rt::RuntimeError& error) {
        outcome = error.number() == rt::ErrorNumber::FloatingPoint
                      ? Outcome::fault()
                      : Outcome{Outcome::Kind::Wrong, 0, error.report()};
        if (outcome.kind == Outcome::Kind::FloatingPointError &&
            std::bit_cast<std::uint32_t>(result) != std::bit_cast<std::uint32_t>(untouched)) {
            outcome = {Outcome::Kind::Wrong, 0, "a result delivered beside the error"};
        }
    }
    // Checked last, so a changed argument overrides whatever else was found. Bits are compared
    // because a NaN is unequal to itself.
    for (const auto& [argument, before] : arguments) {
        if (std::bit_cast<std::uint32_t>(*argument) != std::bit_cast<std::uint32_t>(before)) {
            return {Outcome::Kind::Wrong, 0, "an argument changed"};
        }
    }
    return outcome;
}

} // namespace

Outcome kgOf(frmFunctionsInterface& window, float lbs) {
    // The call gets a local copy, so a write through a reference parameter shows up against the
    // untouched lbs.
    float argument = lbs;
    return outcomeOfCall([&](float& result) { return window.Kg(argument, result); },
                         {{&argument, lbs}});
}

Outcome averageOf(frmFunctionsInterface& window, float inpt1, float inpt2) {
    float first = inpt1;
    float second = inpt2;
    return outcomeOfCall([&](float& result) { return window.NumAverage(first, second, result); },
                         {{&first, inpt1}, {&second, inpt2}});
}

} // namespace valuecheck
