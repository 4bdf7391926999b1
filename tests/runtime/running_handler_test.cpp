// SPDX-License-Identifier: MIT
// One handler at a time: while a command's box is open, no click from any input path
// starts another command, and the click after OK is handled as usual. Whatever leaves
// a handler is reported, and the window takes the next click.
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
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
        std::string openBox;
        std::vector<std::string> openedBehind;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            openBox = box->text().toStdString();
            // A box opened behind this one would hold this function up in its own loop:
            // the watcher notes and closes it, so that the test fails instead of hanging.
            QTimer watcher;
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                auto* other = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (other && other != box) {
                    openedBehind.push_back(other->text().toStdString());
                    other->button(QMessageBox::Ok)->click();
                }
            });
            watcher.start(10);
            path.press(format);
            carryOut(format);
            watcher.stop();
            box->button(QMessageBox::Ok)->click();
        });
        rt::testing::click(window, "cmdKg");
        EXPECT_EQ(openBox, "150 lbs =  68.03893 Kg");
        EXPECT_EQ(openedBehind, std::vector<std::string>());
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
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        widget.windowHandle()->close();
        visibleAfterClose = widget.isVisible() && box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    rt::testing::click(window, "cmdFormat");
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

template <class Thrown> void expectReportedAndNextClickHandled(Thrown thrown, const char* line) {
    WindowThrowingFromKg<Thrown> window(std::move(thrown));
    window.show();
    MessageBoxRecorder boxes;
    ::testing::internal::CaptureStderr();
    rt::testing::click(window, "cmdKg");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
    testsupport::expectOneErrorReport(boxes, u"Run-time error 7: Internal error");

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

} // namespace
