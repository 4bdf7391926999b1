// SPDX-License-Identifier: MIT
// A window's box is kept for its next showing of the same title, prompt and icon; another
// prompt has a box of its own.
#include "tests/support/box_closer.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QMessageBox>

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
    } showings[] = {
        {"cmdFormat", "123-45-6789", -1},        {"cmdFormat", "123-45-6789", 0},
        {"cmdKg", "150 lbs =  68.03893 Kg", -1}, {"cmdFormat", "123-45-6789", 0},
        {"cmdKg", "150 lbs =  68.03893 Kg", 2},
    };
    std::vector<const QMessageBox*> boxes;
    std::vector<QSize> sizes;
    for (const auto& showing : showings) {
        SCOPED_TRACE(boxes.size());
        const QMessageBox* seen = nullptr;
        QSize size;
        {
            const testsupport::BoxCloser closer("Kelvarin", showing.prompt, [&](QMessageBox& box) {
                seen = &box;
                size = box.size();
            });
            rt::testing::click(form, showing.button);
        }
        ASSERT_NE(seen, nullptr);
        if (showing.sameBoxAs < 0) {
            for (const QMessageBox* earlier : boxes) {
                EXPECT_NE(seen, earlier);
            }
        } else {
            const auto first = static_cast<std::size_t>(showing.sameBoxAs);
            EXPECT_EQ(seen, boxes[first]);
            EXPECT_EQ(size, sizes[first]);
        }
        boxes.push_back(seen);
        sizes.push_back(size);
    }
}

} // namespace
