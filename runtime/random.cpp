#include "runtime/random.h"

#include "runtime/errors.h"
#include "runtime/testing.h"

#include <cstdint>

namespace rt {
namespace {

// SplitMix64: small, fast and well distributed in its high bits, of which the top 24
// make the number. The state starts from the same value in every run.
constexpr std::uint64_t initialState = 0x4B656C766172696EULL;

struct RandomSequence {
    std::uint64_t state = initialState;
    const testing::RandomValues* substitute = nullptr;
};

RandomSequence sequence;

std::uint32_t next24Bits(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z >> 40);
}

} // namespace

float nextRandom() {
    if (sequence.substitute) {
        return sequence.substitute->next();
    }
    return static_cast<float>(next24Bits(sequence.state)) * 0x1p-24f;
}

namespace testing {

void restartRandomSequence() { sequence.state = initialState; }

RandomValues::RandomValues(std::vector<float> values)
    : values_(std::move(values)), previous_(sequence.substitute) {
    sequence.substitute = this;
}

RandomValues::~RandomValues() { sequence.substitute = previous_; }

float RandomValues::next() const {
    if (taken_ == values_.size()) {
        raise(ErrorNumber::InvalidArgument, "the test's random values ran out");
    }
    return values_[taken_++];
}

} // namespace testing
} // namespace rt
