// SPDX-License-Identifier: MIT
// Where nextRandom() takes its numbers from.
#pragma once

#include <cstdint>

namespace rt::detail {

// SplitMix64: small, fast and well distributed in its high bits, of which the top 24
// make the number. A sequence starts from the same state in every run.
class RandomSequence {
public:
    // A multiple of 2^-24 from 0 to below 1.
    float next();

private:
    std::uint64_t state_ = 0x4B656C766172696EULL;
};

// The program's own sequence, where nextRandom() takes its numbers from; the program
// never restarts it.
RandomSequence& programSequence();

// Yields the next random number.
using RandomSource = float (*)();

// Takes later numbers from `source` instead; returns the source it replaces, the first
// time the program's own sequence. The tests put numbers of their choosing in its place.
RandomSource replaceRandomSource(RandomSource source);

} // namespace rt::detail
