// SPDX-License-Identifier: MIT
// A window's box is kept for its next showing of the same title, prompt and icon; another
// prompt has a box of its own, and the boxes shown longest ago go first; after a change of
// theme or style every box is made anew, its row of buttons in the application's style.
#include "runtime/toolkit/boxes/window_boxes.h"
#include "tests/support/box_closer.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::WindowTest;

using KeptBoxes = WindowTest;

TEST_F(KeptBoxes, TheSameBoxShowsAgainAsItWasAndAnotherPromptGetsItsOwn) {
    frmFunctions& form = startupWindow();
    const struct {
        const char* button;
        const char* prompt;
        int sameBoxAs; // the index of the showing whose box this one is, or -1 for a new box
        bool afterThemeChange;
    } showings[] = {
        {"cmdFormat", "123-45-6789", -1, false},
        {"cmdFormat", "123-45-6789", 0, false},
        {"cmdKg", "150 lbs =  68.03893 Kg", -1, false},
        {"cmdFormat", "123-45-6789", 0, false},
        {"cmdKg", "150 lbs =  68.03893 Kg", 2, false},
        {"cmdKg", "150 lbs =  68.03893 Kg", -1, true},
    };
    QWidget& window = rt::testing::windowOf(form);
    std::vector<QPointer<QMessageBox>> boxes;
    std::vector<QSize> sizes;
    for (const auto& showing : showings) {
        SCOPED_TRACE(boxes.size());
        if (showing.afterThemeChange) {
            QEvent themeChange(QEvent::ThemeChange);
            QCoreApplication::sendEvent(&window, &themeChange);
        }
        QMessageBox* seen = nullptr;
        QSize size;
        {
            const testsupport::BoxCloser closer("Kelvarin", showing.prompt, [&](QMessageBox& box) {
                seen = &box;
                size = box.size();
            });
            rt::testing::click(form, showing.button);
        }
        ASSERT_NE(seen, nullptr);
        if (showing.afterThemeChange) {
            for (const QPointer<QMessageBox>& earlier : boxes) {
                EXPECT_TRUE(earlier.isNull()) << "a box made before the change is kept";
            }
        }
        if (showing.sameBoxAs < 0) {
            for (const QPointer<QMessageBox>& earlier : boxes) {
                EXPECT_NE(seen, earlier.data());
            }
        } else {
            const auto first = static_cast<std::size_t>(showing.sameBoxAs);
            EXPECT_EQ(seen, boxes[first].data());
            EXPECT_EQ(size, sizes[first]);
        }
        boxes.emplace_back(seen);
        sizes.push_back(size);
    }
}

// Shows `prompt` in a box of `boxes` and returns the box that was open.
QMessageBox* shownBox(rt::detail::WindowBoxes& boxes, const std::u16string& prompt,
                      const std::function<void(QMessageBox&)>& inspect = {}) {
    QMessageBox* seen = nullptr;
    const testsupport::BoxCloser closer("Kelvarin", QString::fromStdU16String(prompt),
                                        [&](QMessageBox& box) {
                                            seen = &box;
                                            if (inspect) {
                                                inspect(box);
                                            }
                                        });
    boxes.show({rt::Text(u"Kelvarin"), rt::Text(prompt), false});
    return seen;
}

TEST_F(KeptBoxes, AtMostTheLastBoxesShownAreKeptTheOneShownLongestAgoGoingFirst) {
    rt::detail::WindowBoxes boxes(nullptr);
    const auto prompt = [](std::size_t number) {
        return u"Box " + std::u16string(1, static_cast<char16_t>(u'A' + number));
    };
    std::vector<QPointer<QMessageBox>> made;
    for (std::size_t number = 0; number < rt::detail::WindowBoxes::keptBoxes; ++number) {
        made.emplace_back(shownBox(boxes, prompt(number)));
        ASSERT_FALSE(made.back().isNull());
    }
    // The first box shown again is the one shown last now; the second is the one shown
    // longest ago, and goes for a box of another prompt.
    EXPECT_EQ(shownBox(boxes, prompt(0)), made[0].data());
    const QPointer<QMessageBox> another = shownBox(boxes, u"Another box");
    ASSERT_FALSE(another.isNull());
    EXPECT_TRUE(made[1].isNull()) << "the box shown longest ago is kept";
    for (std::size_t number = 0; number < made.size(); ++number) {
        if (number != 1) {
            EXPECT_FALSE(made[number].isNull()) << "box " << number << " is not kept";
        }
    }
    // Its prompt shown again has a box made anew, which takes the place of the next.
    QMessageBox* again = shownBox(boxes, prompt(1));
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(made[2].isNull());
    EXPECT_FALSE(another.isNull());
}

// A push button as `style` draws it.
QImage buttonDrawnBy(const QStyle& style) {
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 80, 30);
    option.text = QStringLiteral("OK");
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.palette = QApplication::palette();
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_PushButton, &option, &painter);
    return image;
}

// Whether the box's row of buttons draws its buttons as the application's style does.
bool rowInApplicationStyle(const QMessageBox& box) {
    const auto* row = box.findChild<QDialogButtonBox*>();
    return row != nullptr && buttonDrawnBy(*row->style()) == buttonDrawnBy(*QApplication::style());
}

TEST_F(KeptBoxes, AfterAChangeOfStyleTheRowOfButtonsIsInTheNewStyle) {
    const QString before = QApplication::style()->name();
    for (const bool themeChangedToo : {true, false}) {
        SCOPED_TRACE(themeChangedToo ? "style and theme changed" : "style changed alone");
        QApplication::setStyle(QStringLiteral("Fusion"));
        const std::unique_ptr<QStyle> next(QStyleFactory::create(QStringLiteral("Windows")));
        ASSERT_NE(buttonDrawnBy(*QApplication::style()), buttonDrawnBy(*next))
            << "the test's two styles draw a button alike";
        rt::detail::WindowBoxes boxes(nullptr);
        bool inStyle = false;
        shownBox(boxes, u"123-45-6789",
                 [&](QMessageBox& box) { inStyle = rowInApplicationStyle(box); });
        EXPECT_TRUE(inStyle) << "in the first style";
        QApplication::setStyle(QStringLiteral("Windows"));
        if (themeChangedToo) {
            boxes.themeChanged();
        }
        inStyle = false;
        shownBox(boxes, u"123-45-6789",
                 [&](QMessageBox& box) { inStyle = rowInApplicationStyle(box); });
        EXPECT_TRUE(inStyle) << "in the new style";
    }
    QApplication::setStyle(before);
}

} // namespace
