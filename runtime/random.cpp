// SPDX-License-Identifier: MIT
#include "runtime/random.h"

#include "runtime/random_source.h"

#include <utility>

namespace rt {
namespace detail {
namespace {

float nextOfProgramSequence() { return programSequence().next(); }

// Replacing this pointer leaves the program's sequence where it stands; putting it back continues
// from there.
RandomSource randomSource = &nextOfProgramSequence;

} // namespace

RandomSequence& programSequence() {
    static RandomSequence sequence;
    return sequence;
}

float RandomSequence::next() {
    // The state moves by a fixed step and wraps modulo 2^64. The mixing below works on a copy and
    // never feeds back into it.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly. The largest, 16777215, gives 1 -
    // 2^-24, so the result never rounds up to 1.
    return static_cast<float>(static_cast<std::uint32_t>(z >> 40)) * 0x1p-24f;
}

RandomSource replaceRandomSource(RandomSource source) {
    return std::exchange(randomSource, source);
}

} // namespace detail

float nextRandom() { return detail::randomSource(); }

} // namespace rt
