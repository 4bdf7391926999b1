// SPDX-License-Identifier: MIT
// NumAverage against the MPFR reference, bit for bit: every pair of special classes,
// each special class beside random values in both places, and three million random pairs.
#include "tests/support/window_fixture.h"
#include "tests/values/float_classes.h"
#include "tests/values/value_reference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace valuecheck;

bool averageMatches(frmFunctions& window, Reference& reference, float inpt1, float inpt2) {
    const Outcome expected = reference.average(inpt1, inpt2);
    const Outcome actual = averageOf(window, inpt1, inpt2);
    if (same(expected, actual)) {
        return true;
    }
    ADD_FAILURE() << "NumAverage(" << describe(inpt1) << ", " << describe(inpt2) << ") gave "
                  << describe(actual) << ", expected " << describe(expected);
    return false;
}

using NumAverageEveryValue = testsupport::WindowTest;

TEST_F(NumAverageEveryValue, MatchesTheReferenceForEveryPairOfSpecialClasses) {
    frmFunctions window;
    Reference reference;
    for (const NamedValue& first : specialValues()) {
        for (const NamedValue& second : specialValues()) {
            SCOPED_TRACE(std::string(first.name) + " and " + second.name);
            averageMatches(window, reference, first.value(), second.value());
        }
    }
}

TEST_F(NumAverageEveryValue, MatchesTheReferenceForSpecialClassesBesideRandomValues) {
    // A signalling NaN faults whatever its partner, and each fault unwinds an exception,
    // which is slow under the sanitizers: a few hundred partners show it.
    constexpr int partners = 20'000;
    constexpr int partnersOfSignallingNaNs = 300;
    frmFunctions window;
    Reference reference;
    RandomPatterns patterns(0xA5E1);
    for (const NamedValue& special : specialValues()) {
        SCOPED_TRACE(special.name);
        const int count = isSignallingNaN(special.value()) ? partnersOfSignallingNaNs : partners;
        int mismatches = 0;
        for (int i = 0; i < count && mismatches < 5; ++i) {
            const float other = patterns.nextValue();
            mismatches += averageMatches(window, reference, special.value(), other) ? 0 : 1;
            mismatches += averageMatches(window, reference, other, special.value()) ? 0 : 1;
        }
    }
}

// The stated arithmetic (the sum at double precision, then one rounding to single) gives
// the single nearest the exact mean, for any two finite values.
TEST_F(NumAverageEveryValue, TheReferenceIsTheSingleNearestTheExactMean) {
    Reference reference;
    RandomPatterns patterns(0x3E4);
    int checked = 0;
    for (int i = 0; i < 200'000; ++i) {
        const float first = patterns.nextValue();
        const float second = patterns.nextValue();
        if (std::isfinite(first) && std::isfinite(second)) {
            const Outcome stated = reference.average(first, second);
            ASSERT_EQ(stated.kind, Outcome::Kind::Value);
            ASSERT_TRUE(same(Outcome::of(reference.nearestToExactMean(first, second)), stated))
                << describe(first) << ", " << describe(second);
            ++checked;
        }
    }
    EXPECT_GT(checked, 190'000);
}

// Random pairs in shards, so that CTest spreads them over the cores. Half the shards draw
// both patterns freely; the other half draw the second within a few units in the last
// place of the first, so that the two share their exponent and the mean's last bit is a
// tie half the time.
struct Shard {
    const char* name;
    std::uint64_t seed;
    bool neighbours;
};

void PrintTo(const Shard& shard, std::ostream* out) { *out << shard.name; }

class NumAverageRandomPairs : public testsupport::WindowTest,
                              public ::testing::WithParamInterface<Shard> {};

TEST_P(NumAverageRandomPairs, MatchReferenceForHalfAMillionPairs) {
    constexpr int pairs = 500'000;
    frmFunctions window;
    Reference reference;
    RandomPatterns patterns(GetParam().seed);
    int mismatches = 0;
    for (int i = 0; i < pairs && mismatches < 10; ++i) {
        const std::uint32_t first = patterns.next();
        const std::uint32_t second =
            GetParam().neighbours ? first + (patterns.next() & 0xFF) - 0x80 : patterns.next();
        mismatches += averageMatches(window, reference, std::bit_cast<float>(first),
                                     std::bit_cast<float>(second))
                          ? 0
                          : 1;
    }
}

const Shard shards[] = {
    {"Free1", 11, false}, {"Free2", 12, false},      {"Free3", 13, false},
    {"Free4", 14, false}, {"Neighbours1", 21, true}, {"Neighbours2", 22, true},
};

INSTANTIATE_TEST_SUITE_P(Shards, NumAverageRandomPairs, ::testing::ValuesIn(shards),
                         [](const auto& shard) { return std::string(shard.param.name); });

} // namespace
