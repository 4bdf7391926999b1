// SPDX-License-Identifier: MIT
#include "tests/support/bits.h"
#include "tests/support/raises.h"
#include "tests/support/window_fixture.h"

namespace {

using namespace testsupport;
using rt::testing::MessageBoxRecorder;

using Kg = WindowTest;

// The divisor has no exact single value. The case with the single nearest to it shows this: the
// quotient is just under 1 and rounds to 1 - 2^-24, while a divisor first rounded to single would
// give exactly 1. The smallest subnormal divided by 2.20462 is less than half of itself, so it
// rounds to zero.
TEST_F(Kg, DividesBy2Point20462AtDoublePrecisionAndRoundsOnce) {
    const struct {
        const char* name;
        float lbs;
        float kg;
    } cases[] = {
        {"the sample", 150, 68.03893280029296875f},
        {"zero", 0, 0},
        {"negative", -150, -68.03893280029296875f},
        {"the single nearest the divisor", 2.204619884490966796875f, 1 - 0x1p-24f},
        {"smallest subnormal underflows to zero", smallestSubnormal, 0},
        {"largest finite", largest, 1.54349664e38f},
        {"infinity", infinity, infinity},
        {"quiet NaN", quietNaN, quietNaN},
    };
    frmFunctions window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float lbs = c.lbs;
        // No expected value is -1, so a result left unwritten is noticed.
        float kg = -1;
        EXPECT_EQ(window.Kg(lbs, kg), rt::success);
        EXPECT_TRUE(sameFloat(kg, c.kg));
        EXPECT_EQ(bitsOf(lbs), bitsOf(c.lbs)) << "the argument is unchanged";
    }
}

TEST_F(Kg, RaisesTheFloatingPointErrorForASignallingNaN) {
    frmFunctions window;
    float lbs = signallingNaN;
    // Stays 7 if the error is raised before the result is stored.
    float kg = 7;
    EXPECT_TRUE(raises(
        rt::ErrorNumber::FloatingPoint, [&] { window.Kg(lbs, kg); },
        "Floating-point error: invalid operation"));
    EXPECT_EQ(kg, 7);
    EXPECT_EQ(bitsOf(lbs), bitsOf(signallingNaN));
}

using KilogramsCommand = WindowTest;

TEST_F(KilogramsCommand, ShowsTheSampleInKilograms) {
    frmFunctions window;
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdKg");
    EXPECT_EQ(promptsOf(boxes), (std::vector<std::u16string>{u"150 lbs =  68.03893 Kg"}));
    // Three characters for 150, eight for the number 68.03893, and eleven for the words, the
    // equals sign and the spaces, two of which precede the number.
    EXPECT_EQ(boxes.boxes().front().prompt.size(), 22u);
    EXPECT_EQ(boxes.boxes().front().title, u"Kelvarin");
}

class WindowWithFailingKg : public frmFunctions {
public:
    rt::Status Kg(float&, float&) override { return rt::failure; }
};

class WindowWithSignallingWeight : public frmFunctions {
public:
    // Ignores the command's weight and gives the real Kg one that raises the error.
    rt::Status Kg(float&, float& result) override {
        float lbs = signallingNaN;
        return frmFunctions::Kg(lbs, result);
    }
};

// The two ways to go wrong are reported differently: a returned failure names the call, a raised
// error shows its own message. Each block has its own window and recorder, so each report is
// counted alone.
TEST_F(KilogramsCommand, ShowsOnlyTheErrorReportWhenTheCallFailsOrFaults) {
    {
        WindowWithFailingKg window;
        MessageBoxRecorder boxes;
        rt::testing::click(window, "cmdKg");
        expectOneErrorReport(boxes, u"Call failed: frmFunctions.Kg returned -1");
    }
    {
        WindowWithSignallingWeight window;
        MessageBoxRecorder boxes;
        rt::testing::click(window, "cmdKg");
        expectOneErrorReport(boxes, u"Floating-point error: invalid operation");
    }
}

} // namespace
