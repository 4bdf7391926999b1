// SPDX-License-Identifier: MIT
// The Average command: the mean of two single-precision numbers, shown in a box, and a
// second box when the mean is greater than 20.

#include "app/frmFunctions.h"
#include "runtime/errors.h"
#include "runtime/floating_point.h"
#include "runtime/message_box.h"
#include "runtime/number_text.h"
#include "runtime/strings.h"

namespace {

constexpr float divisor = 2.0f;
constexpr float firstSample = 25;
constexpr float secondSample = 16;
constexpr float threshold = 20.0f;

} // namespace

// The sum is held at double precision, which has room for the sum of any two singles,
// and the quotient is rounded to single precision once.
rt::Status frmFunctions::NumAverage(float& inpt1, float& inpt2, float& result) {
    rt::FloatingPointCheck fpu;
    const double sum =
        static_cast<double>(fpu.operand(inpt1)) + static_cast<double>(fpu.operand(inpt2));
    result = fpu.result(static_cast<float>(sum / static_cast<double>(divisor)));
    return rt::success;
}

void frmFunctions::cmdAverage_Click() {
    frmFunctionsInterface& self = *this;
    float inpt1 = firstSample;
    float inpt2 = secondSample;
    float average = 0;
    rt::checkCall(self.NumAverage(inpt1, inpt2, average), *this, "NumAverage");
    const rt::Tagged avgNum = average;
    rt::messageBox(rt::concat(u"AvgNum = ", rt::numberToText(avgNum)));

    inpt1 = firstSample;
    inpt2 = secondSample;
    rt::checkCall(self.NumAverage(inpt1, inpt2, average), *this, "NumAverage");
    if (average > threshold) {
        rt::messageBox(u"What an average!");
    }
}
