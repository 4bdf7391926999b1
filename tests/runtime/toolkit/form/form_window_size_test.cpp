// SPDX-License-Identifier: MIT
// A size the user gives the window is kept, also one short of the window's first size by
// exactly its frame's margins, where the window system draws the frame (here the
// offscreen platform, whose frames have margins as an X11 window manager's do): only
// where the toolkit draws the title bars does such a size come from the toolkit itself.
#include "runtime/form.h"
#include "runtime/toolkit/form/form_window.h"
#include "tests/support/testing_qt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMargins>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

namespace {

std::string text(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Counts the resize events the window has been given.
class ResizeCounter final : public QObject {
public:
    int resizes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            ++resizes;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct AfterTheResize {
    const char* name;
    std::function<void(QWidget& window)> act;
};

const AfterTheResize afterTheResize[] = {
    {"nothing more", [](QWidget&) {}},
    {"the window activated again",
     [](QWidget& window) {
         QWidget other;
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         window.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
     }},
};

TEST(FormWindowSize, AResizeShortByTheFrameMarginsIsKeptWhereTheWindowSystemDrawsTheFrame) {
    for (const AfterTheResize& after : afterTheResize) {
        SCOPED_TRACE(after.name);
        const rt::FormLayout layout{"frmSize", u"Size", 5280, 2055};
        rt::detail::FormWindow window(layout);
        const QSize first = window.size();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QMargins margins = window.windowHandle()->frameMargins();
        ASSERT_FALSE(margins.isNull()) << "the platform's frames have no margins to be short by";
        ASSERT_TRUE(rt::testing::postedSoFarDelivered(window));
        ASSERT_EQ(text(window.size()), text(first));

        ResizeCounter counter;
        window.installEventFilter(&counter);
        const QSize usersSize = first.shrunkBy(margins);
        window.resize(usersSize); // as the window manager does for the user
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.resizes > 0; }, 10000));
        after.act(window);
        ASSERT_TRUE(rt::testing::postedSoFarDelivered(window));
        EXPECT_EQ(text(window.size()), text(usersSize));
        EXPECT_EQ(text(window.windowHandle()->size()), text(usersSize));
        window.removeEventFilter(&counter);
    }
}

} // namespace
