// SPDX-License-Identifier: MIT
// The Lines command: a row of vertical lines in random palette colours across the lower
// half of the window, a "No Errors" box, and then the drawing wiped away.

#include "app/frmFunctions.h"
#include "runtime/arithmetic.h"
#include "runtime/counted_loop.h"
#include "runtime/errors.h"
#include "runtime/floating_point.h"
#include "runtime/message_box.h"
#include "runtime/palette.h"
#include "runtime/random.h"

namespace {

constexpr std::int16_t sampleCount = 172;
constexpr float colourMultiplier = 10.0f;
constexpr std::int16_t xSpacing = 30;
constexpr std::int16_t xOffset = 10;
constexpr float top = 1000.0f;
constexpr float bottom = 2000.0f;

// x = 10 + 30 * counter, in the tagged arithmetic, which widens past 16 bits.
float xOf(const rt::Tagged& counter) {
    return rt::toSingle(rt::add(rt::Tagged(xOffset), rt::multiply(rt::Tagged(xSpacing), counter)));
}

} // namespace

rt::Status frmFunctions::ColorLines(std::int16_t& numlines, rt::Bool& result) {
    frmFunctionsInterface& self = *this;
    rt::Bool colorLines = rt::False;
    rt::Tagged counter;
    rt::CountedLoop loop;
    for (bool more = loop.start(counter, rt::Tagged(std::int16_t{1}), rt::Tagged(numlines),
                                rt::Tagged(std::int16_t{1}));
         more; more = loop.advance(counter)) {
        const float random = rt::nextRandom();
        rt::FloatingPointCheck fpu;
        // The product stays at double precision; it is not rounded to single first.
        const double product = fpu.result(static_cast<double>(fpu.operand(random)) *
                                          static_cast<double>(colourMultiplier));
        const rt::Colour colour = rt::paletteColour(rt::roundToInt16(product));
        rt::checkCall(self.setDrawingColour(colour), *this, "setDrawingColour");
        const float x2 = xOf(counter);
        const float x1 = xOf(counter);
        rt::checkCall(self.drawLine(rt::lineInDrawingColour, x1, top, x2, bottom, 0), *this,
                      "drawLine");
    }
    colorLines = rt::True;
    result = colorLines;
    return rt::success;
}

void frmFunctions::cmdLine_Click() {
    frmFunctionsInterface& self = *this;
    std::int16_t numlines = sampleCount;
    rt::Bool drawn = rt::False;
    rt::checkCall(self.ColorLines(numlines, drawn), *this, "ColorLines");
    if (drawn) {
        rt::messageBox(u"No Errors");
    }
    // The clear goes to the default instance, which is the window on the screen.
    frmFunctions& window = defaultInstance();
    rt::checkCall(window.clearDrawing(), window, "clearDrawing");
}
