// SPDX-License-Identifier: MIT
// Where the toolkit would draw a box's title bar with minimise and maximise, the box draws
// its own: its whole title and a close button that closes it as closing the box does.
#include "runtime/toolkit/boxes/box_title_bar.h"
#include "runtime/toolkit/boxes/program_box.h"
#include "runtime/toolkit/boxes/title_width.h"
#include "runtime/toolkit/window_system.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using rt::detail::BoxTitleBar;
using rt::detail::ProgramBox;

TEST(BoxTitleBar, IsDrawnWhereTheToolkitDrawsTheTitleBarOnWayland) {
    const struct {
        const char* platform;
        QMargins shownWindowFrame;
        bool drawnByToolkit;
    } cases[] = {
        {"wayland", {3, 30, 3, 3}, true},     // the toolkit's bar: mutter, KWin 6
        {"wayland-egl", {3, 30, 3, 3}, true}, // the same, drawn through EGL
        {"wayland", {0, 0, 0, 0}, false},     // the compositor's bar: sway, KWin 5
        {"xcb", {4, 24, 4, 4}, false},        // the window manager's bar
        {"offscreen", {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(rt::detail::toolkitDrawsTitleBars(c.platform, c.shownWindowFrame),
                  c.drawnByToolkit);
    }
}

// A box as the program makes it where it draws its title bar, at least as wide as the
// program makes a box for its title.
struct BoxWithBar {
    explicit BoxWithBar(bool withBar = true) {
        box.setWindowTitle(QStringLiteral("Kelvarin"));
        box.setText(QStringLiteral("123-45-6789"));
        box.setStandardButtons(QMessageBox::Ok);
        if (withBar) {
            bar.emplace(box, font);
        }
        // No wider than the program makes it: its prompt as wide as the title's room.
        box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
            ->setMinimumWidth(rt::detail::measureTitleWidth(box.windowTitle(), font));
        box.open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    QFont font = rt::detail::titleBarFont();
    ProgramBox box{nullptr};
    std::optional<BoxTitleBar> bar;
};

TEST(BoxTitleBar, ShowsTheWholeTitleAboveTheBoxsPartsAndCloseAtItsRightEnd) {
    BoxWithBar shown;
    const BoxTitleBar& bar = *shown.bar;
    ASSERT_GT(bar.bar().height(), 0);
    EXPECT_EQ(bar.bar().width(), shown.box.width());
    EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.box.windowTitle()),
              bar.title().width());
    EXPECT_TRUE(bar.bar().contains(bar.title()));
    EXPECT_EQ(bar.closeButton().right(), shown.box.width() - 1);
    EXPECT_TRUE(bar.bar().contains(bar.closeButton()));
    EXPECT_FALSE(bar.title().intersects(bar.closeButton()));
    for (const QWidget* part : shown.box.findChildren<QWidget*>()) {
        if (part->isVisible()) {
            EXPECT_GT(part->mapTo(&shown.box, QPoint(0, 0)).y(), bar.bar().bottom())
                << part->metaObject()->className();
        }
    }
    // Drawn in a colour of its own, the title and the close button on it.
    const QImage drawn = shown.box.grab().toImage();
    const QColor barColour = drawn.pixelColor(bar.bar().topLeft() + QPoint(1, 1));
    EXPECT_NE(barColour, drawn.pixelColor(bar.bar().bottomLeft() + QPoint(1, 3)));
    for (const QRect& part : {bar.title(), bar.closeButton()}) {
        bool inked = false;
        for (int y = part.top(); y <= part.bottom() && !inked; ++y) {
            for (int x = part.left(); x <= part.right() && !inked; ++x) {
                inked = drawn.pixelColor(x, y) != barColour;
            }
        }
        EXPECT_TRUE(inked) << "nothing drawn at " << part.x() << "," << part.y();
    }
}

TEST(BoxTitleBar, CloseButtonClosesTheBoxAsClosingItDoes) {
    BoxWithBar closedByBar;
    BoxWithBar closed(false);
    closed.box.close();
    ASSERT_FALSE(closed.box.isVisible());

    QTest::mouseClick(&closedByBar.box, Qt::LeftButton, {},
                      closedByBar.bar->closeButton().center());
    EXPECT_FALSE(closedByBar.box.isVisible());
    EXPECT_EQ(closedByBar.box.result(), closed.box.result());
    EXPECT_EQ(closedByBar.box.clickedButton() == closedByBar.box.button(QMessageBox::Ok),
              closed.box.clickedButton() == closed.box.button(QMessageBox::Ok));
}

TEST(BoxTitleBar, LeavesTheBoxOpenAndAsItWasOnEverythingElse) {
    const struct {
        const char* name;
        void (*gesture)(QWidget& box, const BoxTitleBar& bar);
    } gestures[] = {
        {"a click on the title",
         [](QWidget& box, const BoxTitleBar& bar) {
             QTest::mouseClick(&box, Qt::LeftButton, {}, bar.title().center());
         }},
        {"a double click on the title",
         [](QWidget& box, const BoxTitleBar& bar) {
             QTest::mouseDClick(&box, Qt::LeftButton, {}, bar.title().center());
         }},
        {"a press on close let go on the title",
         [](QWidget& box, const BoxTitleBar& bar) {
             QTest::mousePress(&box, Qt::LeftButton, {}, bar.closeButton().center());
             QTest::mouseRelease(&box, Qt::LeftButton, {}, bar.title().center());
         }},
        {"a right click on close",
         [](QWidget& box, const BoxTitleBar& bar) {
             QTest::mouseClick(&box, Qt::RightButton, {}, bar.closeButton().center());
         }},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        BoxWithBar shown;
        const QRect before = shown.box.geometry();
        g.gesture(shown.box, *shown.bar);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.box.isVisible());
        EXPECT_EQ(shown.box.windowState(), Qt::WindowNoState);
        EXPECT_EQ(shown.box.geometry(), before);
    }
}

// Painted on the box, the bar is no part of it that a screen reader could meet.
TEST(BoxTitleBar, OffersScreenReadersNothingMore) {
    BoxWithBar withBar;
    BoxWithBar without(false);
    QAccessibleInterface* barred = QAccessible::queryAccessibleInterface(&withBar.box);
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&without.box);
    ASSERT_TRUE(barred && plain);
    ASSERT_EQ(barred->childCount(), plain->childCount());
    for (int i = 0; i < plain->childCount(); ++i) {
        EXPECT_EQ(barred->child(i)->role(), plain->child(i)->role());
        EXPECT_EQ(barred->child(i)->text(QAccessible::Name),
                  plain->child(i)->text(QAccessible::Name));
    }
}

} // namespace
