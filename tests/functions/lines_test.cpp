// SPDX-License-Identifier: MIT
#include "runtime/errors.h"
#include "runtime/palette.h"
#include "tests/support/split_mix64.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

using namespace testsupport;
using rt::testing::MessageBoxRecorder;
using rt::testing::RandomValues;

// One drawLine call: its arguments, and the drawing colour in force when it was made.
struct Line {
    std::int32_t flags;
    float x1, y1, x2, y2;
    rt::Colour colourArgument;
    rt::Colour drawingColour;
};

// Records what ColorLines asks of its window, and can make the n-th line fail.
class RecordingWindow : public frmFunctions {
public:
    std::vector<rt::Colour> coloursSet;
    std::vector<Line> lines;
    // When false, a line is recorded and reported as drawn but never reaches the surface, which
    // suits tests that only look at the calls.
    bool drawOnSurface = true;
    std::size_t failingLine = 0; // 1-based; 0 for none

    rt::Status setDrawingColour(rt::Colour colour) override {
        // Recorded and then passed on, so that drawingColour() still gives the colour just set
        // when drawLine reads it.
        coloursSet.push_back(colour);
        return frmFunctions::setDrawingColour(colour);
    }
    rt::Status drawLine(std::int32_t flags, float x1, float y1, float x2, float y2,
                        rt::Colour colour) override {
        lines.push_back({flags, x1, y1, x2, y2, colour, drawingColour()});
        // The line is already recorded here, so with failingLine at 5 the list ends with five
        // entries, of which four were drawn. A value of 0 never matches, as the list holds at
        // least one line by now.
        if (lines.size() == failingLine) {
            return rt::failure;
        }
        return drawOnSurface ? frmFunctions::drawLine(flags, x1, y1, x2, y2, colour) : rt::success;
    }
};

// Runs ColorLines, expecting success and an unchanged count, and hands back the truth value. That
// starts at 7, so a caller's comparison with rt::True also shows that it was written.
rt::Bool colorLines(frmFunctions& window, std::int16_t count) {
    std::int16_t numlines = count;
    rt::Bool result = 7;
    EXPECT_EQ(window.ColorLines(numlines, result), rt::success);
    EXPECT_EQ(numlines, count);
    return result;
}

float xOfLine(std::int32_t counter) { return static_cast<float>(10 + 30 * counter); }

QColor qcolour(rt::Colour colour) {
    // Red is in the lowest byte, then green, then blue, so 0xFF0000 is blue.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                  static_cast<int>(colour >> 16 & 0xFF));
}

// Random values whose tenfold rounds to 0..10 in turn, so line i takes entry i % 11.
std::vector<float> cyclingPaletteValues(std::size_t count) {
    std::vector<float> values;
    for (std::size_t i = 0; i < count; ++i) {
        // Index 10 gives 1.0, so that palette entry 10 has its turn too; index 11 starts again at
        // 0.
        values.push_back(static_cast<float>(i % 11) / 10.0f);
    }
    return values;
}

using ColorLines = WindowTest;

TEST_F(ColorLines, DrawsOneVerticalLinePerCount30TwipsApart) {
    for (std::int16_t count : {std::int16_t{172}, std::int16_t{1}, std::int16_t{175}}) {
        SCOPED_TRACE(count);
        RecordingWindow window;
        window.drawOnSurface = false;
        RandomValues random(std::vector<float>(static_cast<std::size_t>(count), 0.5f));
        EXPECT_EQ(colorLines(window, count), rt::True);
        // One random number for each line, no more, or the colours of later runs would shift.
        EXPECT_EQ(random.taken(), static_cast<std::size_t>(count));
        ASSERT_EQ(window.lines.size(), static_cast<std::size_t>(count));
        for (std::int32_t i = 1; i <= count; ++i) {
            const Line& line = window.lines[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(line.flags, rt::lineInDrawingColour);
            EXPECT_EQ(line.x1, xOfLine(i));
            EXPECT_EQ(line.x2, xOfLine(i));
            EXPECT_EQ(line.y1, 1000.0f);
            EXPECT_EQ(line.y2, 2000.0f);
            EXPECT_EQ(line.colourArgument, 0u);
        }
    }
}

TEST_F(ColorLines, DrawsNothingForACountBelowOne) {
    for (std::int16_t count : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-32768}}) {
        SCOPED_TRACE(count);
        RecordingWindow window;
        // Called on the base class to get past the recording override, so coloursSet stays empty
        // unless ColorLines itself sets a colour.
        window.frmFunctions::setDrawingColour(0x123456);
        RandomValues none({}); // taking a number would raise
        EXPECT_EQ(colorLines(window, count), rt::True);
        EXPECT_TRUE(window.lines.empty());
        EXPECT_TRUE(window.coloursSet.empty());
        EXPECT_EQ(window.drawingColour(), 0x123456u);
        // No surface is even created when there is nothing to draw.
        EXPECT_TRUE(rt::testing::surfaceOf(window).isNull());
    }
}

// 0.25 gives 2.5 and 0.75 gives 7.5, which go to the even neighbours 2 and 8. The single nearest
// 0.35 is slightly below it, so its tenfold is just under 3.5 at double precision and rounds to 3;
// a product rounded to single would be 3.5 and give 4. The last case, the largest single below 1,
// reaches entry 10.
TEST_F(ColorLines, RoundsTheTenfoldOfEachRandomNumberHalvesToEven) {
    const struct {
        float random;
        std::int16_t colourNumber;
    } cases[] = {
        {0.0f, 0}, {0.25f, 2}, {0.75f, 8}, {0.04f, 0}, {0.35f, 3}, {1 - 0x1p-24f, 10},
    };
    std::vector<float> values;
    for (const auto& c : cases) {
        values.push_back(c.random);
    }
    RecordingWindow window;
    RandomValues random(values);
    colorLines(window, static_cast<std::int16_t>(values.size()));
    ASSERT_EQ(window.coloursSet.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i]);
        const rt::Colour expected = rt::paletteColour(cases[i].colourNumber);
        EXPECT_EQ(window.coloursSet[i], expected);
        EXPECT_EQ(window.lines[i].drawingColour, expected) << "each line takes its colour";
    }
    EXPECT_EQ(window.drawingColour(), rt::paletteColour(10)) << "left at the last line's";
}

TEST_F(ColorLines, ComputesXBeyond16BitsWithoutOverflow) {
    for (std::int16_t count : {std::int16_t{1091}, std::int16_t{1092}, std::int16_t{1093}}) {
        SCOPED_TRACE(count);
        RecordingWindow window;
        window.drawOnSurface = false;
        colorLines(window, count);
        ASSERT_EQ(window.lines.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(window.lines.back().x1, xOfLine(count)); // 32740, 32770, 32800
    }
}

// The count is the largest 16-bit value, so a 16-bit loop counter could not step past it to end
// the loop.
TEST_F(ColorLines, EndsForTheLargestCount) {
    RecordingWindow window;
    window.drawOnSurface = false;
    EXPECT_EQ(colorLines(window, 32767), rt::True);
    ASSERT_EQ(window.lines.size(), 32767u);
    EXPECT_EQ(window.lines.back().x1, xOfLine(32767));
}

// The colour a line takes for a random number: the palette entry of its tenfold, taken
// at double precision and rounded half to even.
rt::Colour colourFor(float random) {
    return rt::paletteColour(
        static_cast<std::int16_t>(std::nearbyint(static_cast<double>(random) * 10.0)));
}

// Two windows share one sequence of 344 numbers: the first run takes numbers 1 to 172 and the
// second, though on another window, takes 173 to 344. Starting the sequence again for each window
// or run would break the second comparison.
TEST_F(ColorLines, TakesItsColoursFromTheSequenceAndTheNextRunGoesOnWhereItStopped) {
    constexpr std::size_t count = 172;
    std::vector<rt::Colour> expected;
    for (float random : programRandomNumbers(2 * count)) {
        expected.push_back(colourFor(random));
    }
    RecordingWindow first;
    first.drawOnSurface = false;
    colorLines(first, count);
    RecordingWindow second;
    second.drawOnSurface = false;
    colorLines(second, count);
    EXPECT_EQ(first.coloursSet, std::vector(expected.begin(), expected.begin() + count));
    EXPECT_EQ(second.coloursSet, std::vector(expected.begin() + count, expected.end()));
}

// The window as the user would see it, in logical pixels.
QImage screenOf(const frmFunctions& window) {
    return rt::testing::windowOf(window).grab().toImage();
}

// At 15 twips to a pixel, 1000 twips are 66.67 pixels and round to row 67, and 2000 are 133.33 and
// round to row 133. Both rows belong to the line.
constexpr int lineTop = 67;     // 1000 twips
constexpr int lineBottom = 133; // 2000 twips

int columnOfLine(std::int32_t counter) { return rt::pixelsFromTwips(xOfLine(counter)); }

void expectLinesOnScreen(const QImage& screen, std::size_t count, QColor background) {
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(count); ++i) {
        SCOPED_TRACE(i);
        const int x = columnOfLine(i);
        const QColor expected = qcolour(rt::paletteColour(static_cast<std::int16_t>((i - 1) % 11)));
        ASSERT_EQ(screen.pixelColor(x, lineTop), expected);
        ASSERT_EQ(screen.pixelColor(x, (lineTop + lineBottom) / 2), expected);
        ASSERT_EQ(screen.pixelColor(x, lineBottom), expected);
        ASSERT_EQ(screen.pixelColor(x, lineTop - 1), background);
        // Guards against reading a row below the image.
        if (lineBottom + 1 < screen.height()) {
            ASSERT_EQ(screen.pixelColor(x, lineBottom + 1), background);
        }
        ASSERT_EQ(screen.pixelColor(x + 1, 100), background) << "lines are one pixel wide";
    }
}

// Checks each pixel from five rows above the lines to the bottom edge, across the full width.
void expectNoLinesOnScreen(const QImage& screen, QColor background) {
    for (int y = lineTop - 5; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            ASSERT_EQ(screen.pixelColor(x, y), background) << x << "," << y;
        }
    }
}

using LinesCommand = WindowTest;

TEST_F(LinesCommand, ShowsTheLinesBehindTheBoxAndClearsThemAfterOk) {
    frmFunctions& window = startupWindow();
    // Taken before anything is drawn, and from column 2, just left of the first line.
    const QColor background = screenOf(window).pixelColor(2, 100);
    RandomValues random(cyclingPaletteValues(172));
    std::optional<QImage> behindTheBox;
    // The picture has to be taken while the box is up, because the command clears the lines once
    // it closes. If no box appears the optional stays empty, which the ASSERT below catches.
    MessageBoxRecorder boxes(
        [&](const rt::testing::ShownBox&) { behindTheBox = screenOf(window); });

    rt::testing::click(window, "cmdLine");

    EXPECT_EQ(promptsOf(boxes), (std::vector<std::u16string>{u"No Errors"}));
    ASSERT_TRUE(behindTheBox);
    expectLinesOnScreen(*behindTheBox, 172, background);
    EXPECT_EQ(columnOfLine(172), 345);
    for (int x = 346; x < 352; ++x) {
        EXPECT_EQ(behindTheBox->pixelColor(x, 100), background) << "nothing after the last line";
    }
    expectNoLinesOnScreen(screenOf(window), background);
    EXPECT_TRUE(rt::testing::surfaceOf(window).isNull());
}

TEST_F(LinesCommand, KeepsTheDrawingWhenTheWindowIsHiddenAndShownAgain) {
    frmFunctions& window = startupWindow();
    const QColor background = screenOf(window).pixelColor(2, 100);
    RandomValues random(cyclingPaletteValues(172));
    colorLines(window, 172);
    rt::testing::windowOf(window).hide();
    // Smaller than the drawing: 60 rows end above the first row of the lines. The lines must still
    // be whole when the window has its old size again.
    rt::testing::windowOf(window).resize(100, 60);
    rt::testing::windowOf(window).show();
    rt::testing::windowOf(window).resize(352, 137);
    // Waits until the window is on screen before its picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rt::testing::windowOf(window)));
    expectLinesOnScreen(screenOf(window), 172, background);
}

// ColorLines replaced through the interface: one line drawn, and a chosen truth value.
class WindowWithTruth : public frmFunctions {
public:
    explicit WindowWithTruth(rt::Bool truth) : truth_(truth) {}
    rt::Status ColorLines(std::int16_t&, rt::Bool& result) override {
        // Gives this window a surface of its own, so a test can tell whether the command cleared
        // this window or the default instance.
        frmFunctions::setDrawingColour(rt::paletteColour(12));
        frmFunctions::drawLine(rt::lineInDrawingColour, 40, 1000, 40, 2000, 0);
        result = truth_;
        return rt::success;
    }

private:
    rt::Bool truth_;
};

// Any value but zero counts as true, not just rt::True. The box depends on that value; the
// clearing does not, and it goes to the default instance even when the click came from another
// window.
TEST_F(LinesCommand, ShowsTheBoxForAnyTrueValueAndClearsTheDefaultInstanceEitherWay) {
    for (rt::Bool truth : {rt::Bool{-1}, rt::Bool{1}, rt::Bool{0x4000}, rt::Bool{0}}) {
        SCOPED_TRACE(truth);
        frmFunctions& defaultWindow = frmFunctions::defaultInstance();
        // Without a line here the default's surface would be null from the start, and the check
        // after the click would prove nothing.
        defaultWindow.drawLine(0, 40, 1000, 40, 2000, rt::paletteColour(9));
        WindowWithTruth window(truth);
        MessageBoxRecorder boxes;

        rt::testing::click(window, "cmdLine");

        EXPECT_EQ(promptsOf(boxes).size(), truth ? 1u : 0u);
        EXPECT_TRUE(rt::testing::surfaceOf(defaultWindow).isNull()) << "the default is cleared";
        EXPECT_FALSE(rt::testing::surfaceOf(window).isNull()) << "not the window itself";
    }
}

// Calling defaultInstance() creates the window when there is none, while empty() only asks. So
// empty() is checked before and after the click, and the instance is fetched last. The window made
// for clearing must not be shown.
TEST_F(LinesCommand, CreatesTheDefaultInstanceToClearItWhenItIsEmpty) {
    WindowWithTruth window(rt::True);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(frmFunctions::defaultInstance.empty());
    rt::testing::click(window, "cmdLine");
    ASSERT_FALSE(frmFunctions::defaultInstance.empty());
    EXPECT_FALSE(rt::testing::windowOf(frmFunctions::defaultInstance()).isVisible());
}

TEST_F(LinesCommand, AnErrorInTheLoopEndsTheCommandThere) {
    frmFunctions& defaultWindow = frmFunctions::defaultInstance();
    // Something to clear, so that the surface check at the end can tell that no clear took place.
    defaultWindow.drawLine(0, 40, 1000, 40, 2000, rt::paletteColour(9));
    RecordingWindow window;
    window.failingLine = 5;
    MessageBoxRecorder boxes;

    rt::testing::click(window, "cmdLine");

    // The fifth line is recorded and then fails, so a sixth entry would mean that the loop went
    // on.
    EXPECT_EQ(window.lines.size(), 5u) << "no line after the failing one";
    expectOneErrorReport(boxes, u"frmFunctions.drawLine returned -1");
    EXPECT_FALSE(rt::testing::surfaceOf(defaultWindow).isNull()) << "no clear";
    // The four lines before the failure stay on the window.
    EXPECT_FALSE(rt::testing::surfaceOf(window).isNull());
}

} // namespace
