// SPDX-License-Identifier: MIT
// The counted loop over a tagged counter.
#pragma once

#include "runtime/tagged.h"

#include <cstdint>

namespace rt {

// start() copies the end and the step, so both are fixed from then on, gives the
// counter its first value and says whether the body runs; advance() adds the step and
// says whether it runs again. With a step of zero or more the body runs while the
// counter does not exceed the end, with a negative step while it is not below it. The
// counter is advanced by tagged addition, which widens rather than wraps, so a loop to
// 32767 ends.
//
//     CountedLoop loop;
//     for (bool more = loop.start(i, first, last, step); more; more = loop.advance(i)) { ... }
class CountedLoop {
public:
    bool start(Tagged& counter, const Tagged& first, const Tagged& end, const Tagged& step);
    bool advance(Tagged& counter) const;

private:
    bool within(const Tagged& counter) const;

    Tagged end_;
    Tagged step_;
};

} // namespace rt
