// SPDX-License-Identifier: MIT
#include "runtime/counted_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::Tagged;

// Drives a counted loop from its start value to its end and gathers the counter's value in each
// pass, so a test can compare the whole sequence. start decides whether the first pass runs and
// advance decides each later one, which is why the body waits for start's answer. Two tests write
// this loop out themselves, one to look at the counter after the last pass, the other to change
// the bounds during a pass.
std::vector<std::int32_t> countsOf(Tagged first, Tagged end, Tagged step) {
    std::vector<std::int32_t> seen;
    Tagged counter;
    rt::CountedLoop loop;
    for (bool more = loop.start(counter, first, end, step); more; more = loop.advance(counter)) {
        seen.push_back(*counter.integer());
    }
    return seen;
}

constexpr std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

TEST(CountedLoop, RunsFromStartToEndInclusive) {
    EXPECT_EQ(countsOf(i16(1), i16(3), i16(1)), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(countsOf(i16(1), i16(1), i16(1)), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(countsOf(i16(3), i16(1), i16(-1)), (std::vector<std::int32_t>{3, 2, 1}));
}

TEST(CountedLoop, RunsNoBodyForAnEndBelowTheStart) {
    EXPECT_TRUE(countsOf(i16(1), i16(0), i16(1)).empty());
    EXPECT_TRUE(countsOf(i16(1), i16(-5), i16(1)).empty());
    // The lowest Int16: end minus start is -32769 here, which no longer fits in 16 bits.
    EXPECT_TRUE(countsOf(i16(1), i16(-32768), i16(1)).empty());
}

TEST(CountedLoop, EndsAt32767ByWideningTheCounter) {
    Tagged counter;
    rt::CountedLoop loop;
    std::int32_t runs = 0;
    for (bool more = loop.start(counter, i16(1), i16(32767), i16(1)); more;
         more = loop.advance(counter)) {
        ASSERT_EQ(counter.type(), Tagged::Type::Int16);
        ++runs;
    }
    EXPECT_EQ(runs, 32767);
    EXPECT_EQ(counter.type(), Tagged::Type::Int32);
    // The counter stops one step past the end, and 32767 + 1 needs the wider type.
    EXPECT_EQ(counter.integer(), 32768);
}

TEST(CountedLoop, FixesEndAndStepWhenItStarts) {
    std::int16_t end = 3;
    std::int16_t step = 1;
    Tagged counter;
    rt::CountedLoop loop;
    std::int32_t runs = 0;
    for (bool more = loop.start(counter, i16(1), Tagged::reference(end), Tagged::reference(step));
         more; more = loop.advance(counter)) {
        // A loop that read its bounds again would now head for 100 by steps of 0 and never finish.
        end = 100;
        step = 0;
        ++runs;
    }
    EXPECT_EQ(runs, 3);
}

} // namespace
