// SPDX-License-Identifier: MIT
// Single-precision values of every special class, by bit pattern, and the random
// arguments the value checks draw beside them.
#pragma once

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace valuecheck {

struct NamedValue {
    const char* name;
    std::uint32_t bits;
    float value() const { return std::bit_cast<float>(bits); }
};

// Both signs of each: zeros, the smallest and largest subnormals, the smallest normal,
// one, the largest finite, infinities, quiet NaNs (plain and with a payload) and
// signalling NaNs (the smallest and largest payload).
inline const std::vector<NamedValue>& specialValues() {
    static const std::vector<NamedValue> values = [] {
        const NamedValue positive[] = {
            {"zero", 0x00000000},
            {"smallest subnormal", 0x00000001},
            {"largest subnormal", 0x007FFFFF},
            {"smallest normal", 0x00800000},
            {"one", 0x3F800000},
            {"largest finite", 0x7F7FFFFF},
            {"infinity", 0x7F800000},
            {"quiet NaN", 0x7FC00000},
            {"quiet NaN with payload", 0x7FFFFFFF},
            {"signalling NaN, smallest payload", 0x7F800001},
            {"signalling NaN, largest payload", 0x7FBFFFFF},
        };
        std::vector<NamedValue> all;
        for (const NamedValue& value : positive) {
            all.push_back(value);
            all.push_back({value.name, value.bits | 0x80000000u}); // its negative twin
        }
        return all;
    }();
    return values;
}

// A fixed sequence of bit patterns, the same on every run: every pattern is as likely,
// so about one in 256 is subnormal or zero and one in 256 infinite or NaN.
class RandomPatterns {
public:
    explicit RandomPatterns(std::uint64_t seed) : engine_(seed) {}
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_() >> 32); }
    float nextValue() { return std::bit_cast<float>(next()); }

private:
    std::mt19937_64 engine_;
};

} // namespace valuecheck
