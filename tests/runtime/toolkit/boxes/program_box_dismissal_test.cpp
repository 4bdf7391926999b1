// SPDX-License-Identifier: MIT
// Where the window system paces drawing by frame callbacks, a dismissed box goes at its
// window's next update request, not while a frame of it may still be in flight.
#include "runtime/toolkit/boxes/program_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QWindow>

namespace {

// Counts the update requests that reach a window, after the box's own filter.
class UpdateRequests final : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            ++seen;
        }
        return false;
    }
};

TEST(ProgramBoxDismissal, WaitsForTheNextUpdateRequestThenGoesWithTheFirstResult) {
    rt::detail::ProgramBox box(nullptr);
    box.setDismissAfterFrame(true);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    UpdateRequests after;
    box.windowHandle()->installEventFilter(&after);

    box.done(QMessageBox::Ok);
    box.done(QMessageBox::Cancel); // a second dismissal while the first waits changes nothing
    EXPECT_TRUE(box.isVisible()) << "the box went before its window's next update request";
    QElapsedTimer waited;
    waited.start();
    while (box.isVisible() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QMessageBox::Ok);
    EXPECT_EQ(after.seen, 0) << "the update request that dismissed the box was drawn on";
}

TEST(ProgramBoxDismissal, GoesAtOnceWhereFramesAreNotPaced) {
    rt::detail::ProgramBox box(nullptr);
    box.setDismissAfterFrame(false);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.done(QMessageBox::Ok);
    EXPECT_FALSE(box.isVisible());
}

} // namespace
