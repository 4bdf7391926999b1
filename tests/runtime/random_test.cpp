#include "runtime/random.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The sequence every run of the program starts with.
TEST(Random, StartsWithTheSameNumbersInEveryRun) {
    rt::testing::restartRandomSequence();
    const float first[] = {16676235 * 0x1p-24f, 3004221 * 0x1p-24f,  16007049 * 0x1p-24f,
                           6128749 * 0x1p-24f,  12160462 * 0x1p-24f, 227943 * 0x1p-24f};
    for (float expected : first) {
        EXPECT_EQ(rt::nextRandom(), expected);
    }
}

TEST(Random, GivesMultiplesOf2ToTheMinus24From0ToBelow1) {
    rt::testing::restartRandomSequence();
    for (int i = 0; i < 200000; ++i) {
        const float value = rt::nextRandom();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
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
    EXPECT_NE(firstRun[0], firstRun[1]);
}

} // namespace
