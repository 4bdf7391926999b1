// SPDX-License-Identifier: MIT
// The helper that closes real boxes: it fails the test for anything but the box it
// expects, and closes whatever opened, so that the exec() showing it returns.
#include "tests/support/box_closer.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs BoxCloser against real boxes, both the one it expects and ones it must complain about. Each
// exec() blocks until the closer's timer ends it, so a box may be shown only while a closer is
// alive. Where a complaint is due, the test captures it and compares its wording, so that the
// closer's failure counts as a pass.
int showBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    return box.exec();
}

TEST(BoxCloser, ClosesWhateverOpensAndFailsForAnythingButTheExpectedBox) {
    const struct {
        const char* name;
        std::function<void()> open;
        // Matched as a part of the failure's message, so each row needs only the telling words.
        const char* failure; // nullptr: none
    } cases[] = {
        {"the expected box", [] { EXPECT_EQ(showBox("Kelvarin", "Hello"), QMessageBox::Ok); },
         nullptr},
        {"another text", [] { showBox("Kelvarin", "Goodbye"); },
         "found QMessageBox titled \"Kelvarin\" with the text \"Goodbye\""},
        {"another title", [] { showBox("Other", "Hello"); },
         "found QMessageBox titled \"Other\" with the text \"Hello\""},
        {"a dialog that is not a message box",
         [] {
             QDialog dialog;
             dialog.setWindowTitle("Settings");
             dialog.exec();
         },
         "found QDialog titled \"Settings\""},
        {"a second box after the expected one",
         [] {
             showBox("Kelvarin", "Hello");
             showBox("Kelvarin", "Hello");
         },
         "a further modal widget opened: QMessageBox titled \"Kelvarin\""},
        {"no box", [] {}, "no box opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The closer is local to the lambda so that its destructor, which reports that no box
        // opened, runs while failures are being captured.
        const auto run = [&] {
            testsupport::BoxCloser closer("Kelvarin", "Hello");
            c.open();
        };
        if (c.failure) {
            // Exactly one failure must be raised: in the two-box row the first box matches quietly
            // and only the second adds one.
            EXPECT_NONFATAL_FAILURE(run(), c.failure);
        } else {
            run();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(BoxCloser, HandsTheExpectedBoxOverWhileItIsOpen) {
    QString seenText;
    bool wasVisible = false;
    {
        // The box is a local of showBox() and is gone once that returns, so what the checks need
        // is copied out while it is open.
        testsupport::BoxCloser closer("Kelvarin", "Hello", [&](QMessageBox& box) {
            seenText = box.text();
            wasVisible = box.isVisible();
        });
        showBox("Kelvarin", "Hello");
    }
    EXPECT_EQ(seenText, "Hello");
    EXPECT_TRUE(wasVisible);
}

// A box inspected may run a loop, in which another box opens: that one is closed too.
TEST(BoxCloser, ClosesWhatOpensWhileTheExpectedBoxIsInspected) {
    // "Behind" opens from within the closer's own timer slot, so its exec() is ended by the second
    // timer; then the inspection returns and OK dismisses the first box.
    const auto run = [] {
        testsupport::BoxCloser closer("Kelvarin", "Hello",
                                      [](QMessageBox&) { showBox("Kelvarin", "Behind"); });
        showBox("Kelvarin", "Hello");
    };
    EXPECT_NONFATAL_FAILURE(run(), "a further modal widget opened: QMessageBox titled "
                                   "\"Kelvarin\" with the text \"Behind\"");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
