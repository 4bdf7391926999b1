// SPDX-License-Identifier: MIT
// A form under a larger interface font: where a caption would not fit its button, the
// whole form grows by one factor, just enough for every caption, and it lays itself out
// again when the font changes while it is shown.
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Starts the form under various application fonts and styles and compares the window and its four
// buttons with a table of their pixels at scale one. The growth factor is never written down: it
// is read from the window's width, and the other measures must agree with it. Whether a caption
// fits is asked of the current style and font, so the checks hold for whichever pair a test sets.
// Font and style belong to the whole application, so the fixture puts both back after each test.
struct ButtonPlace {
    const char* name;
    QRect atScaleOne;
};

// At 15 twips to the pixel this is 5280 by 2055 twips.
constexpr QSize clientAtScaleOne(352, 137);
const ButtonPlace buttonPlaces[] = {
    {"cmdAverage", QRect(8, 16, 73, 33)},
    {"cmdKg", QRect(96, 16, 73, 33)},
    {"cmdLine", QRect(184, 16, 73, 33)},
    {"cmdFormat", QRect(272, 16, 73, 33)},
};

QFont interfaceFont(const char* family, double points) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    return font;
}

class FormCaptionRoom : public testsupport::WindowTest {
protected:
    // Font and style are restored before the base class tears down; left changed, they would carry
    // over into the next test in this process.
    void TearDown() override {
        QApplication::setFont(defaultFont_);
        QApplication::setStyle(defaultStyle_);
        WindowTest::TearDown();
    }

    // Both are read when the fixture is constructed, before a test body can change them. The style
    // is kept by name because setting another style deletes the old style object, so a pointer
    // would dangle.
    const QFont defaultFont_ = QApplication::font();
    const QString defaultStyle_ = QApplication::style()->name();
};

// Where the style draws a button's label, and the caption's size in the button's font.
void expectCaptionInsideItsLabelRoom(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The contents rectangle is what the style leaves for the label inside the frame and margins,
    // so the same button can pass under one style and fail under another.
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // With this flag the ampersand marking a shortcut is not measured as a character, as it is not
    // drawn as one.
    const QSize caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    EXPECT_LE(caption.width(), room.width()) << button->text().toStdString();
    EXPECT_LE(caption.height(), room.height()) << button->text().toStdString();
}

// The window and every button at one factor times their pixels at 15 twips to the pixel,
// each to the nearest pixel.
double expectOneFactor(const frmFunctions& window) {
    const QWidget& widget = rt::testing::windowOf(window);
    // The width is itself a rounded pixel count, so the factor is off by up to half a pixel in
    // 352. Added to the half pixel from rounding each measure, that is why a difference of 1.0 is
    // allowed. Example: a width of 440 gives 1.25, so a button at x 96 is expected at 120, and 119
    // to 121 pass.
    const double factor = double(widget.width()) / clientAtScaleOne.width();
    const auto near = [factor](int scaled, int atOne) {
        EXPECT_LE(std::abs(scaled - atOne * factor), 1.0) << scaled << " for " << atOne;
    };
    near(widget.height(), clientAtScaleOne.height());
    for (const ButtonPlace& place : buttonPlaces) {
        SCOPED_TRACE(place.name);
        const QRect got = rt::testing::buttonOf(window, place.name)->geometry();
        near(got.x(), place.atScaleOne.x());
        near(got.y(), place.atScaleOne.y());
        near(got.width(), place.atScaleOne.width());
        near(got.height(), place.atScaleOne.height());
    }
    // No lower bound is checked here: a form that has not grown passes with 1.0, so callers that
    // need growth must check for it themselves.
    return factor;
}

void expectEveryCaptionFits(const frmFunctions& window) {
    for (const ButtonPlace& place : buttonPlaces) {
        expectCaptionInsideItsLabelRoom(rt::testing::buttonOf(window, place.name));
    }
}

void expectPlacesAtScaleOne(const frmFunctions& window) {
    EXPECT_EQ(rt::testing::windowOf(window).size(), clientAtScaleOne);
    for (const ButtonPlace& place : buttonPlaces) {
        // Exact equality, unlike expectOneFactor: at scale one there is no rounding to allow for.
        EXPECT_EQ(rt::testing::buttonOf(window, place.name)->geometry(), place.atScaleOne)
            << place.name;
    }
}

// The columns of the surface that are set in the logical pixel row `row`.
std::set<int> drawnColumns(const QImage& surface, int logicalRow) {
    std::set<int> columns;
    // Rows are scaled up to the surface's own pixels and columns scaled back down. At a ratio of
    // 2, logical row 100 is read at 200, and surface columns 80 and 81 both count as column 40.
    const int row = qRound(logicalRow * surface.devicePixelRatio());
    for (int x = 0; x < surface.width(); ++x) {
        if (qAlpha(surface.pixel(x, row)) != 0) {
            columns.insert(qFloor(x / surface.devicePixelRatio()));
        }
    }
    return columns;
}

TEST_F(FormCaptionRoom, AtTheDefaultFontTheFormHasItsPixelsAtFifteenTwipsToThePixel) {
    const frmFunctions& window = startupWindow();
    expectPlacesAtScaleOne(window);
    expectEveryCaptionFits(window);
}

TEST_F(FormCaptionRoom, ALargerFontGrowsTheWholeFormByOneFactorUntilEveryCaptionFits) {
    const struct {
        const char* family;
        double points;
    } fonts[] = {{"DejaVu Sans", 11},
                 {"DejaVu Sans", 13.75},
                 {"DejaVu Sans", 16},
                 {"DejaVu Serif", 16},
                 {"DejaVu Sans Mono", 12}};
    for (const auto& font : fonts) {
        SCOPED_TRACE(testing::Message() << font.family << " " << font.points);
        // Set before the form starts, so this covers the first layout; a change while the form is
        // shown has its own test.
        QApplication::setFont(interfaceFont(font.family, font.points));
        frmFunctions& window = startupWindow();
        expectEveryCaptionFits(window);
        EXPECT_GT(expectOneFactor(window), 1.0);
        frmFunctions::defaultInstance.release();
    }
}

TEST_F(FormCaptionRoom, TheLinesDrawingGrowsWithTheForm) {
    QApplication::setFont(interfaceFont("DejaVu Sans", 16));
    frmFunctions& window = startupWindow();
    const double factor = expectOneFactor(window);
    EXPECT_GT(factor, 1.0);
    std::int16_t count = 172;
    rt::Bool drawn = rt::False;
    ASSERT_EQ(window.ColorLines(count, drawn), rt::success);
    const QImage& surface = rt::testing::surfaceOf(window);
    // The lines run from 1000 to 2000 twips down.
    EXPECT_TRUE(drawnColumns(surface, qRound(990 * factor / 15)).empty());
    // This row and the one before lie 10 twips outside the lines' ends, so a drawing that kept its
    // old height or grew by another factor would show up here or in the middle row.
    EXPECT_TRUE(drawnColumns(surface, qRound(2010 * factor / 15)).empty());
    const std::set<int> columns = drawnColumns(surface, qRound(1500 * factor / 15));
    // The lines stand 30 twips apart, from 40 to 40 + 171 * 30 = 5170. That is two pixels at scale
    // one and more when grown, so no two share a column and the set's size is the number of lines.
    ASSERT_EQ(columns.size(), 172u);
    // At a factor of 1.5 the first line would be at column 4 and the last at 517, inside a window
    // 528 wide.
    EXPECT_EQ(*columns.begin(), qRound(40 * factor / 15));
    EXPECT_LE(std::abs(*columns.rbegin() - 5170 * factor / 15), 1.0);
    EXPECT_LT(*columns.rbegin(), rt::testing::windowOf(window).width());
}

TEST_F(FormCaptionRoom, AccessibilityExtentsAreTheGrownButtons) {
    QApplication::setFont(interfaceFont("DejaVu Sans", 16));
    frmFunctions& window = startupWindow();
    expectOneFactor(window);
    for (const ButtonPlace& place : buttonPlaces) {
        QPushButton* button = rt::testing::buttonOf(window, place.name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        // Accessible rectangles are in screen coordinates, so the button's corner is mapped to the
        // screen before comparing.
        EXPECT_EQ(accessible->rect(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))
            << place.name;
        EXPECT_GT(accessible->rect().width(), place.atScaleOne.width()) << place.name;
    }
}

TEST_F(FormCaptionRoom, AFontChangedWhileShownLaysTheFormOutAgain) {
    frmFunctions& window = startupWindow();
    expectPlacesAtScaleOne(window);
    QWidget& widget = rt::testing::windowOf(window);
    QApplication::setFont(interfaceFont("DejaVu Sans", 16));
    // The new layout may come only with later events, so the wait runs the event loop until the
    // width changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.width() > clientAtScaleOne.width(); }));
    expectEveryCaptionFits(window);
    expectOneFactor(window);
    QApplication::setFont(defaultFont_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.width() == clientAtScaleOne.width(); }));
    // Going back must give the exact first places; a layout scaled down from the grown, already
    // rounded pixels could miss them by one.
    expectPlacesAtScaleOne(window);
}

// The Windows style keeps two pixels more around a caption than Fusion: at DejaVu Sans 10,
// "Kilograms" (65 pixels) fills its 73 with Fusion's margins and needs 75 with those.
TEST_F(FormCaptionRoom, AStyleChangedWhileShownLaysTheFormOutAgain) {
    // The style is fixed first so that the starting layout does not depend on the machine's
    // default style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(interfaceFont("DejaVu Sans", 10));
    frmFunctions& window = startupWindow();
    expectPlacesAtScaleOne(window);
    QWidget& widget = rt::testing::windowOf(window);
    QApplication::setStyle(QStringLiteral("Windows"));
    // Needing 75 pixels where there are 73 calls for a factor of at least 75 / 73, about 1.03,
    // which takes the window from 352 to about 362 pixels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.width() > clientAtScaleOne.width(); }));
    expectEveryCaptionFits(window);
    expectOneFactor(window);
}

} // namespace
