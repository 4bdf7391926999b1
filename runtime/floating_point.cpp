// SPDX-License-Identifier: MIT
#include "runtime/floating_point.h"

#include "runtime/errors.h"

namespace rt {

void FloatingPointCheck::raiseOnFault() {
    // fetestexcept leaves the flags set; constructing the next FloatingPointCheck clears them.
    if (const int faults = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) {
        raiseFloatingPointError(faults);
    }
}

} // namespace rt
