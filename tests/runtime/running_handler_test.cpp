// SPDX-License-Identifier: MIT
// One handler at a time: while a command's box is open, no click from any input path
// starts another command, and the click after OK is handled as usual. Whatever leaves
// a handler is reported, and the window takes the next click.
#include "tests/support/box_closer.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rt::testing::MessageBoxRecorder;
using testsupport::promptsOf;
using testsupport::WindowTest;

constexpr char16_t formatPrompt[] = u"123-45-6789";

void pressAccessibly(QPushButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
}

struct InputPath {
    const char* name;
    std::function<void(QPushButton*)> press;
};

const InputPath inputPaths[] = {
    {"a screen reader's press action", &pressAccessibly},
    {"click()", [](QPushButton* button) { button->click(); }},
    {"animateClick()", [](QPushButton* button) { button->animateClick(); }},
    {"a queued click",
     [](QPushButton* button) {
         QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
     }},
};

// Lets the toolkit carry a press out: an animated click comes when its timer runs out,
// a queued one with the next events.
void carryOut(QPushButton* button) {
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 5000));
    QCoreApplication::processEvents();
}

using OneHandlerAtATime = WindowTest;

TEST_F(OneHandlerAtATime, NoInputPathRunsAHandlerBehindAnOpenBox) {
    frmFunctions& window = startupWindow();
    QPushButton* format = rt::testing::buttonOf(window, "cmdFormat");
    for (const InputPath& path : inputPaths) {
        SCOPED_TRACE(path.name);
        {
            // A box opened behind Kg's fails the test, and is closed, through the closer.
            const testsupport::BoxCloser closer("Kelvarin", "150 lbs =  68.03893 Kg",
                                                [&](QMessageBox&) {
                                                    path.press(format);
                                                    carryOut(format);
                                                });
            rt::testing::click(window, "cmdKg");
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The box is gone: the same press now runs its command, once.
        MessageBoxRecorder boxes;
        path.press(format);
        carryOut(format);
        EXPECT_EQ(promptsOf(boxes), std::vector<std::u16string>{formatPrompt});
    }
}

// Closing the window from the window system while its box is open, as the Wayland
// platform passes the compositor's close request on: the window stays until OK.
TEST_F(OneHandlerAtATime, TheWindowIsNotClosedWhileItsBoxIsOpen) {
    frmFunctions& window = startupWindow();
    QWidget& widget = rt::testing::windowOf(window);
    bool visibleAfterClose = false;
    {
        const testsupport::BoxCloser closer("Kelvarin", "123-45-6789", [&](QMessageBox& box) {
            widget.windowHandle()->close();
            visibleAfterClose = widget.isVisible() && box.isVisible();
        });
        rt::testing::click(window, "cmdFormat");
    }
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(widget.windowHandle()->close());
    EXPECT_FALSE(widget.isVisible());
}

// A window whose Kg throws what no run-time service raises.
template <class Thrown> class WindowThrowingFromKg : public frmFunctions {
public:
    explicit WindowThrowingFromKg(Thrown thrown) : thrown_(std::move(thrown)) {}
    rt::Status Kg(float&, float&) override { throw thrown_; }

private:
    Thrown thrown_;
};

template <class Thrown>
void expectReportedAndNextClickHandled(
    Thrown thrown, const char* line,
    const std::u16string& naming = u"Run-time error 7: Internal error") {
    WindowThrowingFromKg<Thrown> window(std::move(thrown));
    window.show();
    MessageBoxRecorder boxes;
    ::testing::internal::CaptureStderr();
    rt::testing::click(window, "cmdKg");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
    testsupport::expectOneErrorReport(boxes, naming);

    rt::testing::click(window, "cmdFormat");
    EXPECT_EQ(promptsOf(boxes).back(), formatPrompt);
}

using ForeignExceptions = WindowTest;

TEST_F(ForeignExceptions, AreReportedAsInternalErrorsAndTheWindowGoesOn) {
    {
        SCOPED_TRACE("a standard exception");
        expectReportedAndNextClickHandled(
            std::logic_error("no such state"),
            "kelvarin: Run-time error 7: Internal error: no such state\n");
    }
    {
        SCOPED_TRACE("something that is no exception");
        expectReportedAndNextClickHandled(42, "kelvarin: Run-time error 7: Internal error\n");
    }
}

// Memory running out in a handler is the run-time's error 6, not an internal error.
TEST_F(ForeignExceptions, RunningOutOfMemoryIsError6AndTheWindowGoesOn) {
    expectReportedAndNextClickHandled(std::bad_alloc(),
                                      "kelvarin: Run-time error 6: Out of memory\n",
                                      u"Run-time error 6: Out of memory");
}

} // namespace
