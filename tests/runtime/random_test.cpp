// SPDX-License-Identifier: MIT
#include "runtime/random.h"
#include "tests/support/bits.h"
#include "tests/support/split_mix64.h"
#include "tests/support/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// The sequence every run of the program starts with.
TEST(Random, StartsWithTheSameNumbersInEveryRun) {
    // The sequence is shared by the whole process, so numbers drawn by an earlier test would shift
    // these.
    rt::testing::restartRandomSequence();
    // Each integer is below 2^24, so a float holds it and its product exactly and the check can
    // use plain equality; the first is about 0.99398.
    const float first[] = {16676235 * 0x1p-24f, 3004221 * 0x1p-24f,  16007049 * 0x1p-24f,
                           6128749 * 0x1p-24f,  12160462 * 0x1p-24f, 227943 * 0x1p-24f};
    for (float expected : first) {
        EXPECT_EQ(rt::nextRandom(), expected);
    }
}

// The reference itself, against SplitMix64's known first outputs for the seed 1234567.
TEST(Random, ReferenceGivesSplitMix64sKnownOutputs) {
    testsupport::SplitMix64 generator(1234567);
    const std::uint64_t known[] = {6457827717110365317ULL, 3203168211198807973ULL,
                                   9817491932198370423ULL, 4593380528125082431ULL,
                                   16408922859458223821ULL};
    for (std::uint64_t expected : known) {
        EXPECT_EQ(generator.next(), expected);
    }
}

TEST(Random, IsSplitMix64FromTheFixedStartTakingTheTop24Bits) {
    rt::testing::restartRandomSequence();
    const std::vector<float> expected = testsupport::programRandomNumbers(1000);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Stops at the first mismatch, since a sequence that has slipped by one would fail at
        // nearly every later number.
        ASSERT_EQ(testsupport::bitsOf(rt::nextRandom()), testsupport::bitsOf(expected[i]))
            << "number " << i;
    }
}

TEST(Random, GivesMultiplesOf2ToTheMinus24From0ToBelow1) {
    rt::testing::restartRandomSequence();
    for (int i = 0; i < 200000; ++i) {
        const float value = rt::nextRandom();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        // Scaling by a power of two is exact here, so the product is whole only for a multiple of
        // 2^-24: 0.5 gives 8388608, while 2^-25 would give 0.5 and fail.
        const float scaled = value * 0x1p24f;
        ASSERT_EQ(scaled, std::floor(scaled)) << value;
    }
}

TEST(Random, ContinuesFromCallToCallAndRepeatsAfterAFreshStart) {
    rt::testing::restartRandomSequence();
    std::vector<float> firstRun;
    for (int i = 0; i < 1000; ++i) {
        firstRun.push_back(rt::nextRandom());
    }
    rt::testing::restartRandomSequence();
    for (float expected : firstRun) {
        ASSERT_EQ(rt::nextRandom(), expected);
    }
    // A generator stuck on one number would pass the repeat check above; this catches it.
    EXPECT_NE(firstRun[0], firstRun[1]);
}

} // namespace
