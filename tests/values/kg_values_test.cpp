// SPDX-License-Identifier: MIT
// Kg against the MPFR reference, bit for bit, over every special class and a sampled
// million single-precision patterns (tools/kg-every-value.sh runs all 2^32).
#include "tests/support/window_fixture.h"
#include "tests/values/float_classes.h"
#include "tests/values/value_reference.h"

#include <gtest/gtest.h>

namespace {

using namespace valuecheck;

using KgEveryValue = testsupport::WindowTest;

// Checks Kg for `lbs`; returns whether it matched, recording a failure if not.
bool kgMatches(frmFunctions& window, Reference& reference, float lbs) {
    const Outcome expected = reference.kg(lbs);
    const Outcome actual = kgOf(window, lbs);
    if (same(expected, actual)) {
        return true;
    }
    ADD_FAILURE() << "Kg(" << describe(lbs) << ") gave " << describe(actual) << ", expected "
                  << describe(expected);
    return false;
}

TEST_F(KgEveryValue, MatchesTheReferenceForEverySpecialClass) {
    frmFunctions window;
    Reference reference;
    for (const NamedValue& special : specialValues()) {
        SCOPED_TRACE(special.name);
        kgMatches(window, reference, special.value());
    }
}

TEST_F(KgEveryValue, FaultsForSignallingNaNsAndNothingElse) {
    frmFunctions window;
    for (const NamedValue& special : specialValues()) {
        SCOPED_TRACE(special.name);
        const bool faulted =
            kgOf(window, special.value()).kind == Outcome::Kind::FloatingPointError;
        EXPECT_EQ(faulted, isSignallingNaN(special.value()));
    }
}

TEST_F(KgEveryValue, MatchesTheReferenceForAMillionSampledPatterns) {
    constexpr int samples = 1'000'000;
    constexpr int mismatchesShown = 10;
    frmFunctions window;
    Reference reference;
    RandomPatterns patterns(0x4B67);
    int mismatches = 0;
    for (int i = 0; i < samples && mismatches < mismatchesShown; ++i) {
        mismatches += kgMatches(window, reference, patterns.nextValue()) ? 0 : 1;
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
