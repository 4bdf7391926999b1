// SPDX-License-Identifier: MIT
#include "tests/support/bits.h"
#include "tests/support/raises.h"
#include "tests/support/window_fixture.h"

#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;
using rt::testing::MessageBoxRecorder;

using NumAverage = WindowTest;

// NumAverage takes its inputs by reference, so each case passes local copies and then checks that
// they kept their bits. Two cases depend on how the mean is rounded. Twice the largest single is
// beyond single range, so a sum rounded to single would give infinity instead of the largest
// value. Half the smallest subnormal lies midway between zero and that subnormal, and the tie goes
// to zero.
TEST_F(NumAverage, IsTheSingleNearestTheExactMean) {
    const struct {
        const char* name;
        float inpt1;
        float inpt2;
        float mean;
    } cases[] = {
        {"the samples", 25, 16, 20.5f},
        {"exactly twenty", 25, 15, 20.0f},
        {"negative", -25, 16, -4.5f},
        {"largest with itself: the sum is not rounded", largest, largest, largest},
        {"infinity with a finite value", infinity, 1, infinity},
        {"smallest subnormal with zero: the half ties to even", smallestSubnormal, 0, 0},
        {"quiet NaN", quietNaN, 1, quietNaN},
    };
    frmFunctions window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float inpt1 = c.inpt1;
        float inpt2 = c.inpt2;
        // No case has a mean of -1, so a call that reports success without writing its result
        // fails the next check.
        float result = -1;
        EXPECT_EQ(window.NumAverage(inpt1, inpt2, result), rt::success);
        // A NaN is unequal even to itself, so a plain EXPECT_EQ could not pass the quiet NaN case.
        EXPECT_TRUE(sameFloat(result, c.mean));
        EXPECT_EQ(bitsOf(inpt1), bitsOf(c.inpt1));
        EXPECT_EQ(bitsOf(inpt2), bitsOf(c.inpt2));
    }
}

// Infinity plus minus infinity has no value, and a signalling NaN is an invalid operand in either
// position.
TEST_F(NumAverage, RaisesTheFloatingPointErrorForAnInvalidOperation) {
    const struct {
        const char* name;
        float inpt1;
        float inpt2;
    } cases[] = {
        {"infinity and minus infinity", infinity, -infinity},
        {"signalling NaN first", signallingNaN, 1},
        {"signalling NaN second", 1, signallingNaN},
    };
    frmFunctions window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float inpt1 = c.inpt1;
        float inpt2 = c.inpt2;
        // The 7 must survive the call: the error has to be raised before anything is stored in the
        // result.
        float result = 7;
        EXPECT_TRUE(raises(
            rt::ErrorNumber::FloatingPoint, [&] { window.NumAverage(inpt1, inpt2, result); },
            "Floating-point error: invalid operation"));
        EXPECT_EQ(result, 7) << "no result is delivered";
        // Compared as bits because a NaN never equals itself, and because a signalling NaN that
        // was quietened on the way would differ here.
        EXPECT_EQ(bitsOf(inpt1), bitsOf(c.inpt1));
        EXPECT_EQ(bitsOf(inpt2), bitsOf(c.inpt2));
    }
}

// NumAverage replaced through the interface: each call gives the next of `results`;
// once they run out, the call fails.
class WindowWithAverages : public frmFunctions {
public:
    explicit WindowWithAverages(std::deque<float> results) : results_(std::move(results)) {}

    rt::Status NumAverage(float& inpt1, float& inpt2, float& result) override {
        // The command's samples, checked on each call and in this order.
        EXPECT_EQ(inpt1, 25);
        EXPECT_EQ(inpt2, 16);
        // A failing call leaves result as it was. An empty list therefore makes the very first
        // call fail, and a list of one makes the second fail.
        if (results_.empty()) {
            return rt::failure;
        }
        result = results_.front();
        results_.pop_front();
        return rt::success;
    }

private:
    std::deque<float> results_;
};

using AverageCommand = WindowTest;

// The command calls NumAverage twice: it shows the first result and compares the second with
// twenty. The first is 20.5 in each case, so the cases without a second box prove that the
// decision rests on the second. std::nextafter gives the smallest single above 20, and a NaN is
// not above anything.
TEST_F(AverageCommand, ShowsTheSecondBoxOnlyForASecondResultAboveTwenty) {
    const struct {
        const char* name;
        float second;
        bool secondBox;
    } cases[] = {
        {"above", 20.5f, true},           {"just above", std::nextafter(20.0f, 21.0f), true},
        {"exactly twenty", 20.0f, false}, {"below", -4.5f, false},
        {"NaN", quietNaN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWithAverages window({20.5f, c.second});
        MessageBoxRecorder boxes;
        rt::testing::click(window, "cmdAverage");
        // A number that is not negative has a space where the minus sign would stand, hence two
        // spaces after the equals sign here and one before -4.5 in the next test.
        std::vector<std::u16string> expected{u"AvgNum =  20.5"};
        if (c.secondBox) {
            expected.push_back(u"What an average!");
        }
        EXPECT_EQ(promptsOf(boxes), expected);
    }
}

TEST_F(AverageCommand, ShowsTheFirstResultItGot) {
    // The two results differ, so showing the second by mistake would give 1. As 1 is not above
    // twenty, one box is all that may appear.
    WindowWithAverages window({-4.5f, 1.0f});
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdAverage");
    EXPECT_EQ(promptsOf(boxes), (std::vector<std::u16string>{u"AvgNum = -4.5"}));
}

TEST_F(AverageCommand, AFailedFirstCallShowsOnlyTheErrorReport) {
    WindowWithAverages window({});
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdAverage");
    expectOneErrorReport(boxes, u"frmFunctions.NumAverage returned -1");
}

// The only result, 30, goes to the first box and the second call finds the list empty. As 30 is
// above twenty, a command that decided on the first result would show its remark instead of the
// error report.
TEST_F(AverageCommand, AFailedSecondCallEndsTheCommandAfterTheFirstBox) {
    WindowWithAverages window({30.0f});
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdAverage");
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].prompt, u"AvgNum =  30");
    EXPECT_TRUE(boxes.boxes()[1].errorReport);
    EXPECT_NE(boxes.boxes()[1].prompt.find(u"NumAverage"), std::u16string::npos);
}

// NumAverage replaced through the interface by one that changes its arguments, as a
// function given them by reference may: it notes what each call is given.
class WindowWithArgumentChangingAverage : public frmFunctions {
public:
    std::vector<std::pair<float, float>> calls;

    rt::Status NumAverage(float& inpt1, float& inpt2, float& result) override {
        // Noted before the assignments below, which write through to the caller's variables.
        calls.emplace_back(inpt1, inpt2);
        inpt1 = -1;
        inpt2 = -2;
        // Above twenty, so the command runs through to its second box.
        result = 21;
        return rt::success;
    }
};

// Both arguments come back changed from the first call. If the command passed the same variables
// on without setting them again, the second pair would be -1 and -2.
TEST_F(AverageCommand, GivesTheSecondCallTheSamplesAgain) {
    WindowWithArgumentChangingAverage window;
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdAverage");
    EXPECT_EQ(window.calls, (std::vector<std::pair<float, float>>{{25, 16}, {25, 16}}));
}

// An error raised inside the function reaches the user as itself, not as a failed call.
class WindowWithFaultyAverage : public frmFunctions {
public:
    rt::Status NumAverage(float&, float&, float& result) override {
        // Local variables, because the base function takes references and cannot bind to
        // constants. Their sum is the invalid operation that raises the error.
        float plus = infinity;
        float minus = -infinity;
        return frmFunctions::NumAverage(plus, minus, result);
    }
};

TEST_F(AverageCommand, AFloatingPointFaultIsReportedAsSuch) {
    WindowWithFaultyAverage window;
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdAverage");
    expectOneErrorReport(boxes, u"Run-time error 4: Floating-point error: invalid operation");
}

} // namespace
