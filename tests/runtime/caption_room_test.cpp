// SPDX-License-Identifier: MIT
// The factor by which a form's twips grow for its captions, over the window's own row of
// buttons (1095 x 495 twips, 73 x 33 pixels at 15 twips to the pixel) with the captions'
// sizes in the fonts of desktops, as the toolkit measures them, and the style's margins.
#include "runtime/caption_room.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr rt::Twips buttonWidth = 1095;
constexpr rt::Twips buttonHeight = 495;

struct FontCase {
    const char* font;
    std::array<int, 4> captionWidths; // "Average", "Kilograms", "Lines", "Format"
    int captionHeight;
    int marginWidth;
    int marginHeight;
    // The buttons' pixels at the factor found: the most crowded caption, with its
    // margins, fills its button exactly.
    int expectedWidth;
    int expectedHeight;
};

// Caption sizes as the toolkit measures them in these fonts at 96 dpi; margins of the
// toolkit's Fusion style (8 x 8) and of a style that keeps more room (16 x 10).
constexpr FontCase fontCases[] = {
    {"DejaVu Sans 9", {50, 60, 32, 43}, 14, 8, 8, 73, 33},
    {"DejaVu Sans 10, Kilograms filling its button", {54, 65, 34, 46}, 16, 8, 8, 73, 33},
    {"Noto Sans 9", {47, 57, 30, 42}, 17, 8, 8, 73, 33},
    {"Noto Sans 11", {58, 71, 37, 52}, 21, 8, 8, 79, 36},
    {"Noto Sans 13.75", {70, 85, 44, 62}, 25, 8, 8, 93, 42},
    {"Noto Sans 16", {81, 100, 52, 72}, 29, 8, 8, 108, 49},
    {"DejaVu Sans 11", {62, 75, 40, 53}, 18, 8, 8, 83, 38},
    {"DejaVu Sans 16", {87, 105, 55, 74}, 25, 8, 8, 113, 51},
    {"DejaVu Serif 11", {63, 78, 41, 55}, 18, 8, 8, 86, 39},
    {"DejaVu Sans Mono 11", {64, 82, 46, 55}, 18, 8, 8, 90, 41},
    {"DejaVu Sans 9, wider margins", {50, 60, 32, 43}, 14, 16, 10, 76, 34},
    {"a tall font, short captions", {40, 48, 30, 40}, 41, 8, 8, 108, 49},
};

std::vector<rt::CaptionRoom> rowOfButtons(const FontCase& font) {
    std::vector<rt::CaptionRoom> buttons;
    for (int width : font.captionWidths) {
        buttons.push_back({buttonWidth, buttonHeight, width, font.captionHeight, font.marginWidth,
                           font.marginHeight});
    }
    return buttons;
}

TEST(CaptionScale, GrowsJustEnoughForTheMostCrowdedCaption) {
    for (const FontCase& font : fontCases) {
        SCOPED_TRACE(font.font);
        const double scale = rt::captionScale(rowOfButtons(font));
        EXPECT_EQ(rt::pixelsFromTwips(buttonWidth, scale), font.expectedWidth);
        EXPECT_EQ(rt::pixelsFromTwips(buttonHeight, scale), font.expectedHeight);
        for (int width : font.captionWidths) {
            EXPECT_LE(width + font.marginWidth, rt::pixelsFromTwips(buttonWidth, scale));
        }
        EXPECT_LE(font.captionHeight + font.marginHeight, rt::pixelsFromTwips(buttonHeight, scale));
    }
}

TEST(CaptionScale, IsExactlyOneWhereEveryCaptionFits) {
    for (const FontCase& font : fontCases) {
        SCOPED_TRACE(font.font);
        const bool fits = font.expectedWidth == 73 && font.expectedHeight == 33;
        EXPECT_EQ(rt::captionScale(rowOfButtons(font)) == 1.0, fits);
    }
    EXPECT_EQ(rt::captionScale({}), 1.0);
}

// At the factor found, the whole form keeps its proportions: the client area, the
// buttons' places and the Lines drawing's columns all come from the same twips.
TEST(CaptionScale, ScalesEveryTwipOfTheFormAlike) {
    struct Expected {
        const char* font;
        int clientWidth, clientHeight, kilogramsLeft, buttonsTop, lastLineColumn;
    };
    const Expected cases[] = {
        {"DejaVu Sans 9", 352, 137, 96, 16, 345},
        {"DejaVu Sans 16", 545, 212, 149, 25, 534},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.font);
        const FontCase* font = nullptr;
        for (const FontCase& candidate : fontCases) {
            if (std::string_view(candidate.font) == expected.font) {
                font = &candidate;
            }
        }
        ASSERT_NE(font, nullptr);
        const double scale = rt::captionScale(rowOfButtons(*font));
        EXPECT_EQ(rt::pixelsFromTwips(5280, scale), expected.clientWidth);
        EXPECT_EQ(rt::pixelsFromTwips(2055, scale), expected.clientHeight);
        EXPECT_EQ(rt::pixelsFromTwips(1440, scale), expected.kilogramsLeft);
        EXPECT_EQ(rt::pixelsFromTwips(240, scale), expected.buttonsTop);
        EXPECT_EQ(rt::pixelsFromTwips(10 + 30 * 172, scale), expected.lastLineColumn);
    }
}

// A button of any other size in the row: each is measured against its own twips.
TEST(CaptionScale, MeasuresEachCaptionAgainstItsOwnButton) {
    const rt::CaptionRoom buttons[] = {
        {2190, 495, 100, 17, 8, 8}, // twice as wide: 146 pixels hold 108
        {1095, 495, 60, 17, 8, 8},
        {600, 300, 40, 14, 8, 8}, // 40 x 20 pixels: 48 x 22 needed, the widest need
    };
    const double scale = rt::captionScale(buttons);
    EXPECT_EQ(rt::pixelsFromTwips(600, scale), 48);
    EXPECT_GE(rt::pixelsFromTwips(300, scale), 22);
}

} // namespace
