// SPDX-License-Identifier: MIT
// The Kilograms command: a weight in pounds converted to kilograms and shown in a box.

#include "app/frmFunctions.h"
#include "runtime/errors.h"
#include "runtime/floating_point.h"
#include "runtime/message_box.h"
#include "runtime/number_text.h"
#include "runtime/strings.h"

namespace {

constexpr double poundsPerKilogram = 2.20462;
constexpr float sampleWeight = 150;

} // namespace

// The single-precision weight is divided by the double-precision constant and the
// quotient rounded to single precision once.
rt::Status frmFunctions::Kg(float& lbs, float& result) {
    rt::FloatingPointCheck fpu;
    result =
        fpu.result(static_cast<float>(static_cast<double>(fpu.operand(lbs)) / poundsPerKilogram));
    return rt::success;
}

void frmFunctions::cmdKg_Click() {
    frmFunctionsInterface& self = *this;
    float lbs = sampleWeight;
    float kilograms = 0;
    rt::checkCall(self.Kg(lbs, kilograms), *this, "Kg");
    const rt::Tagged kg = kilograms;
    rt::messageBox(rt::concat(rt::concat(u"150 lbs = ", rt::numberToText(kg)), u" Kg"));
}
