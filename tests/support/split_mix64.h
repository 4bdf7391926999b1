// SPDX-License-Identifier: MIT
// The program's random sequence worked out independently, from the definition of its
// generator: SplitMix64 with its published constants, from the program's fixed start,
// each number the top 24 bits of an output times 2^-24. It is written out here, apart
// from the program's own code, so that a test against it catches a wrong generator and
// not only a changed one.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

inline constexpr std::uint64_t programRandomStart = 0x4B656C766172696EULL;

// The first `count` numbers of every run of the program.
inline std::vector<float> programRandomNumbers(std::size_t count) {
    SplitMix64 generator(programRandomStart);
    std::vector<float> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        numbers.push_back(std::ldexp(static_cast<float>(generator.next() >> 40), -24));
    }
    return numbers;
}

} // namespace testsupport
