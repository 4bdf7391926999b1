// SPDX-License-Identifier: MIT
// An open box stays within the user's reach, whatever the desktop does with it and its
// window: activated or restored, the window hands the keyboard back to the box, a
// minimised box comes back, a maximised one keeps its size and place, and Return then
// dismisses it.
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

using testsupport::WindowTest;

// The platform makes the window active, as a desktop does when the user clicks it; the
// activation arrives as the platform's event.
void activateAsTheDesktopWould(QWidget& window) {
    window.activateWindow();
    QCoreApplication::processEvents();
}

struct DesktopAction {
    const char* name;
    std::function<void(QWidget& window, QMessageBox& box)> act;
};

const DesktopAction desktopActions[] = {
    {"the window activated",
     [](QWidget& window, QMessageBox&) { activateAsTheDesktopWould(window); }},
    {"the box minimised and the window activated",
     [](QWidget& window, QMessageBox& box) {
         box.showMinimized();
         activateAsTheDesktopWould(window);
     }},
    {"the window minimised with its box and restored",
     [](QWidget& window, QMessageBox& box) {
         box.showMinimized();
         window.showMinimized();
         QCoreApplication::processEvents();
         window.showNormal();
     }},
    {"the box maximised", [](QWidget&, QMessageBox& box) { box.showMaximized(); }},
};

using BoxWithinReach = WindowTest;

TEST_F(BoxWithinReach, ComesBackActiveInItsPlaceAndReadyForReturn) {
    frmFunctions& form = startupWindow();
    QWidget& window = rt::testing::windowOf(form);
    for (const DesktopAction& action : desktopActions) {
        SCOPED_TRACE(action.name);
        bool opened = false;
        bool dismissedByReturn = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            opened = true;
            box->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            const QRect place = box->geometry();
            action.act(window, *box);
            const auto withinReach = [&] {
                return QApplication::activeWindow() == box && box->isVisible() &&
                       !(box->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
                       box->geometry() == place &&
                       QApplication::focusWidget() == box->button(QMessageBox::Ok);
            };
            // Within reach, and still once what the desktop's action brought about, queued
            // by then, has been carried out: the platform's answers to the toolkit's
            // requests, and then what the box's keeper does about them.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return withinReach() && rt::testing::postedSoFarDelivered(*box) &&
                           rt::testing::postedSoFarDelivered(*box) && withinReach();
                },
                10000));
            EXPECT_TRUE(box->isVisible());
            EXPECT_FALSE(box->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
            EXPECT_EQ(box->geometry(), place);
            EXPECT_EQ(QApplication::activeWindow(), box);
            EXPECT_EQ(QApplication::focusWidget(), box->button(QMessageBox::Ok));
            if (QWidget* focused = QApplication::focusWidget()) {
                QTest::keyClick(focused, Qt::Key_Return);
            }
            dismissedByReturn = !box->isVisible();
            if (box->isVisible()) {
                box->done(QMessageBox::Ok); // so that the test goes on to fail, not hang
            }
        });
        rt::testing::click(form, "cmdFormat");
        EXPECT_TRUE(opened);
        EXPECT_TRUE(dismissedByReturn);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (window.isMinimized()) {
            window.showNormal();
        }
    }
}

} // namespace
