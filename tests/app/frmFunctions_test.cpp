// SPDX-License-Identifier: MIT
// The window as the user meets it: its look, focus and keys, which button runs what,
// the reporting of run-time errors, and the default instance.
#include "app/project.h"
#include "tests/support/box_closer.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {

using rt::testing::MessageBoxRecorder;
using testsupport::promptsOf;
using testsupport::WindowTest;

// Drives the form through the toolkit's own events and compares what follows: its look, focus,
// prompts, error report and default instance. Most tests take their window from the fixture's
// startupWindow(); those that expect prompts mostly put a MessageBoxRecorder in scope before the
// key or click, then read from it what was shown. The last test uses a BoxCloser instead, whose
// callback examines a real QMessageBox while the click is still being handled. The aliases of
// WindowTest only give the groups of tests their names.
QWidget& windowOf(const frmFunctions& window) { return rt::testing::windowOf(window); }

using WindowLook = WindowTest;

TEST_F(WindowLook, HasTheTitleSizeAndButtonsOfItsSettings) {
    frmFunctions& window = startupWindow();
    EXPECT_EQ(windowOf(window).windowTitle(), "Functions");
    EXPECT_EQ(windowOf(window).size(), QSize(352, 137));

    // In the order they are created, which is the settings' order.
    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
    } expected[] = {
        {"cmdFormat", "Format", QRect(272, 16, 73, 33)},
        {"cmdLine", "Lines", QRect(184, 16, 73, 33)},
        {"cmdKg", "Kilograms", QRect(96, 16, 73, 33)},
        {"cmdAverage", "Average", QRect(8, 16, 73, 33)},
    };
    const auto buttons = windowOf(window).findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    // Ends the test on a wrong count, since the loop below would read past the end of a shorter
    // list.
    ASSERT_EQ(buttons.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        const QPushButton* button = buttons[i];
        EXPECT_EQ(button->objectName(), expected[i].name);
        EXPECT_EQ(button->text(), expected[i].caption);
        EXPECT_EQ(button->geometry(), expected[i].geometry);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_TRUE(button->shortcut().isEmpty());
    }
}

TEST_F(WindowLook, KeepsItsButtonsInPlaceWhenResized) {
    frmFunctions& window = startupWindow();
    // At 120 by 40 the window ends well left of cmdFormat, which starts at 272: a layout that
    // followed the window would have to move it.
    windowOf(window).resize(120, 40);
    EXPECT_EQ(rt::testing::buttonOf(window, "cmdFormat")->geometry(), QRect(272, 16, 73, 33));
    windowOf(window).resize(800, 600);
    EXPECT_EQ(rt::testing::buttonOf(window, "cmdAverage")->geometry(), QRect(8, 16, 73, 33));
}

using Focus = WindowTest;

TEST_F(Focus, StartsOnAverageAndTabsLeftToRightAndBack) {
    frmFunctions& window = startupWindow();
    windowOf(window).activateWindow();
    // While no window of the program is active, focusWidget() is null, and the lines below use it
    // unchecked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&windowOf(window)));

    // The first name is repeated at the end, so the fourth Tab has to wrap round from cmdFormat to
    // cmdAverage.
    const char* order[] = {"cmdAverage", "cmdKg", "cmdLine", "cmdFormat", "cmdAverage"};
    EXPECT_EQ(QApplication::focusWidget()->objectName(), order[0]);
    for (int i = 1; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]);
    }
    // The walk forward ended on cmdAverage at index 4, so the first step back wraps to cmdFormat
    // at index 3, and the last ends at index 0.
    for (int i = 3; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]);
    }
}

TEST_F(Focus, SpaceRunsTheFocusedButtonsCommand) {
    frmFunctions& window = startupWindow();
    windowOf(window).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&windowOf(window)));
    MessageBoxRecorder boxes;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Focus starts on cmdAverage, whose command shows two boxes, so a single key press gives two
    // prompts, in this order.
    EXPECT_EQ(promptsOf(boxes),
              (std::vector<std::u16string>{u"AvgNum =  20.5", u"What an average!"}));
}

// Return and keypad Enter press the focused button as space does: down with the key, the
// command once as the key comes up, and no button made a default button on the way.
TEST_F(Focus, ReturnAndEnterPressTheFocusedButtonAsSpaceDoes) {
    frmFunctions& window = startupWindow();
    windowOf(window).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&windowOf(window)));
    QPushButton* format = rt::testing::buttonOf(window, "cmdFormat");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"space", Qt::Key_Space, Qt::NoModifier},
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        format->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), format);
        // A recorder for each key: a prompt left from the key before would break the check that
        // pressing alone shows nothing.
        MessageBoxRecorder boxes;
        QTest::keyPress(format, k.key, k.modifiers);
        EXPECT_TRUE(format->isDown());
        EXPECT_EQ(promptsOf(boxes), std::vector<std::u16string>());
        QTest::keyRelease(format, k.key, k.modifiers);
        EXPECT_FALSE(format->isDown());
        EXPECT_EQ(promptsOf(boxes), std::vector<std::u16string>{u"123-45-6789"});
        for (const char* name : {"cmdAverage", "cmdKg", "cmdLine", "cmdFormat"}) {
            EXPECT_FALSE(rt::testing::buttonOf(window, name)->isDefault()) << name;
            EXPECT_FALSE(rt::testing::buttonOf(window, name)->autoDefault()) << name;
        }
    }
}

using Clicks = WindowTest;

TEST_F(Clicks, EachButtonRunsItsOwnCommandOncePerClick) {
    frmFunctions& window = startupWindow();
    const struct {
        const char* button;
        std::vector<std::u16string> prompts;
    } commands[] = {
        {"cmdAverage", {u"AvgNum =  20.5", u"What an average!"}},
        {"cmdKg", {u"150 lbs =  68.03893 Kg"}},
        {"cmdLine", {u"No Errors"}},
        {"cmdFormat", {u"123-45-6789"}},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.button);
        MessageBoxRecorder boxes;
        rt::testing::click(window, command.button);
        EXPECT_EQ(promptsOf(boxes), command.prompts);
        for (const rt::testing::ShownBox& box : boxes.boxes()) {
            EXPECT_EQ(box.title, u"Kelvarin");
            EXPECT_FALSE(box.errorReport);
        }
    }
}

TEST_F(Clicks, AClickBesideTheButtonsDoesNothing) {
    frmFunctions& window = startupWindow();
    MessageBoxRecorder boxes;
    // In turn: above and left of the buttons; below them, as they end at y 49; right of cmdFormat,
    // which ends at x 345; and in the gap between cmdAverage, ending at 81, and cmdKg, starting at
    // 96.
    for (QPoint place : {QPoint(4, 4), QPoint(200, 100), QPoint(348, 30), QPoint(88, 30)}) {
        QTest::mouseClick(&windowOf(window), Qt::LeftButton, {}, place);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// A window whose Kg call fails, as a replaced member of its interface would.
class WindowWithFailingKg : public frmFunctions {
public:
    // Leaves both arguments as they were; the failure appears as -1 in the line expected on
    // standard error.
    rt::Status Kg(float&, float&) override { return rt::failure; }
};

using RunTimeErrors = WindowTest;

TEST_F(RunTimeErrors, AreReportedAndTheWindowTakesTheNextClick) {
    WindowWithFailingKg window;
    window.show();
    MessageBoxRecorder boxes;
    ::testing::internal::CaptureStderr();
    rt::testing::click(window, "cmdKg");
    const std::string written = ::testing::internal::GetCapturedStderr();

    testsupport::expectOneErrorReport(boxes, u"frmFunctions.Kg");
    EXPECT_EQ(written, "kelvarin: Run-time error 5: Call failed: frmFunctions.Kg returned -1\n");

    rt::testing::click(window, "cmdFormat");
    // The recorder still holds the error report from the first click, so only the last prompt is
    // compared.
    EXPECT_EQ(promptsOf(boxes).back(), u"123-45-6789");
}

using DefaultInstance = WindowTest;

TEST_F(DefaultInstance, IsTheStartupWindowAndIsCreatedHiddenOnFirstUse) {
    // Has to be asked before the call below, which creates the window.
    EXPECT_TRUE(frmFunctions::defaultInstance.empty());
    frmFunctions& created = frmFunctions::defaultInstance();
    EXPECT_FALSE(frmFunctions::defaultInstance.empty());
    EXPECT_FALSE(windowOf(created).isVisible());
    // Addresses are compared to show that both ways of asking yield the window already made, not a
    // second one.
    EXPECT_EQ(&kelvarinProject.loadStartupForm(), &created);
    EXPECT_EQ(&frmFunctions::defaultInstance(), &created);
}

// One box on the screen, to prove the glue between the service and the toolkit.
using RealMessageBox = WindowTest;

TEST_F(RealMessageBox, IsModalTitledKelvarinWithOnlyAPlainOkButton) {
    frmFunctions& window = startupWindow();
    {
        // The closer must exist before the click, which does not return until the box has been
        // dismissed.
        testsupport::BoxCloser closer("Kelvarin", "150 lbs =  68.03893 Kg", [](QMessageBox& box) {
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
            // A failed ASSERT leaves only this callback, not the test, but it does so before
            // front() is called on an empty list.
            ASSERT_EQ(box.buttons().size(), 1);
            EXPECT_EQ(box.standardButton(box.buttons().front()), QMessageBox::Ok);
            EXPECT_TRUE(box.buttons().front()->icon().isNull());
        });
        rt::testing::click(window, "cmdKg");
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
