// SPDX-License-Identifier: MIT
// A window waited on goes at its next update request, which stands for the compositor's
// answer to its last frame, however late that comes within the deadline, and at the
// deadline where none comes.
#include "runtime/toolkit/after_last_frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWindow>

#include <optional>

namespace {

// Holds back every update request of `window` that the toolkit sends, as a compositor that
// has not yet answered the window's frame holds back the update request that the answer
// brings; answer() lets one through. Whether the window had gone when the first was held
// back is noted at that moment.
class HeldUpdates final : public QObject {
public:
    HeldUpdates(QWindow& window, const bool& gone) : window_(window), gone_(gone) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HeldUpdates() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::optional<bool> goneAtFirstHeld() const { return goneAtFirstHeld_; }

    void answer() {
        answering_ = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window_, &request);
        answering_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::UpdateRequest || answering_) {
            return false;
        }
        if (!goneAtFirstHeld_) {
            goneAtFirstHeld_ = gone_;
        }
        return true;
    }

private:
    QWindow& window_;
    const bool& gone_;
    bool answering_ = false;
    std::optional<bool> goneAtFirstHeld_;
};

class AfterLastFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(120, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWindow window;
    bool gone = false;
    HeldUpdates updates{window, gone};
    rt::detail::AfterLastFrame afterLastFrame;
};

TEST_F(AfterLastFrameTest, AWindowWhoseLastFrameIsAnsweredLateGoesWithTheAnswer) {
    afterLastFrame.start(window, [this] { gone = true; });
    ASSERT_TRUE(QTest::qWaitFor([this] { return updates.goneAtFirstHeld().has_value(); }));
    EXPECT_FALSE(*updates.goneAtFirstHeld()) << "the window went before its frame was answered";
    EXPECT_TRUE(afterLastFrame.waiting());
    updates.answer();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(afterLastFrame.waiting());
}

TEST_F(AfterLastFrameTest, AWindowWhoseLastFrameIsNeverAnsweredGoesAtTheDeadline) {
    afterLastFrame.start(window, [this] { gone = true; });
    EXPECT_TRUE(QTest::qWaitFor([this] { return gone; }, 10000));
    ASSERT_TRUE(updates.goneAtFirstHeld().has_value()) << "no update request was held back";
    EXPECT_FALSE(*updates.goneAtFirstHeld());
    EXPECT_FALSE(afterLastFrame.waiting());
}

} // namespace
