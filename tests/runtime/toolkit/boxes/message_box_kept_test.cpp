// SPDX-License-Identifier: MIT
// A window's box is kept for its next showing of the same title, prompt and icon; another
// prompt has a box of its own; after a change of theme every box is made anew.
#include "tests/support/box_closer.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstddef>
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

} // namespace
