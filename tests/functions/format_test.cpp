// SPDX-License-Identifier: MIT
#include "tests/support/window_fixture.h"

namespace {

using namespace testsupport;
using rt::testing::MessageBoxRecorder;

using FormatSS = WindowTest;

// The groups are positions 2 to 4, 5 to 6 and 7 to 10 of the number's text, whose first position
// holds the sign or a space. For 12345 that gives 123, 45 and nothing, but both hyphens stay:
// "123-45-". For 2147483647 the last digit stands at position 11 and is lost.
TEST_F(FormatSS, GroupsTheNumbersTextByPosition) {
    const struct {
        std::int32_t ssnum;
        const char16_t* formatted;
    } cases[] = {
        {123456789, u"123-45-6789"},
        {-123456789, u"123-45-6789"}, // the sign position is dropped
        {12345678, u"123-45-678"},    // no padding: the last group is short
        {12345, u"123-45-"},
        {1234, u"123-4-"},
        {7, u"7--"},
        {-7, u"7--"},
        {0, u"0--"},
        {1234567890, u"123-45-6789"}, // position 11 is dropped
        {100000000, u"100-00-0000"},
        {2147483647, u"214-74-8364"},
        {-2147483647 - 1, u"214-74-8364"},
    };
    frmFunctions window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ssnum);
        std::int32_t ssnum = c.ssnum;
        // Text already there must be replaced, not added to.
        rt::Text result = u"left over";
        EXPECT_EQ(window.FormatSS(ssnum, result), rt::success);
        EXPECT_EQ(result, c.formatted);
        EXPECT_EQ(ssnum, c.ssnum);
    }
}

using FormatCommand = WindowTest;

TEST_F(FormatCommand, ShowsTheSampleGrouped) {
    frmFunctions window;
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdFormat");
    EXPECT_EQ(promptsOf(boxes), (std::vector<std::u16string>{u"123-45-6789"}));
    EXPECT_EQ(boxes.boxes().front().title, u"Kelvarin");
}

// Writes a text before it fails, so a command that showed the result without looking at the status
// would be caught.
class WindowWithFailingFormat : public frmFunctions {
public:
    rt::Status FormatSS(std::int32_t& ssnum, rt::Text& result) override {
        // The command's sample, nine digits long, which fills the three groups exactly.
        EXPECT_EQ(ssnum, 123456789);
        result = u"not to be shown";
        return rt::failure;
    }
};

TEST_F(FormatCommand, ShowsOnlyTheErrorReportWhenTheCallFails) {
    WindowWithFailingFormat window;
    MessageBoxRecorder boxes;
    rt::testing::click(window, "cmdFormat");
    expectOneErrorReport(boxes, u"frmFunctions.FormatSS returned -1");
}

} // namespace
