// SPDX-License-Identifier: MIT
// The message box as the window manager and a screen reader meet it: wide enough for its
// title beside the title bar's buttons, fixed in size with nothing to maximise, and only
// its visible parts offered to assistive technology.
#include "runtime/errors.h"
#include "runtime/message_box.h"
#include "tests/support/box_closer.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

void showPrompt(const char16_t* prompt, const char16_t* title) {
    rt::messageBox(rt::Tagged(rt::Text(prompt)), rt::okOnly, rt::Tagged(rt::Text(title)));
}

// The least a title bar needs beside the title: the title in the title bar's font, bold
// as most title bars set it, each of the buttons window managers draw there (window menu,
// minimise, maximise, close) one and a half lines of that font wide, and a line's height
// of padding.
int leastWidthFor(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() * 3 / 2;
    return metrics.horizontalAdvance(title) + 4 * button + metrics.height();
}

struct TitleCase {
    const char* name;
    const char16_t* prompt;
    const char16_t* title;
};

const TitleCase titleCases[] = {
    {"the narrowest prompt", u"123-45-6789", u"Kelvarin"},
    {"a prompt wider than its title", u"150 lbs =  68.03893 Kg", u"Kelvarin"},
    {"a long title", u"No Errors", u"A title much longer than the prompt below it"},
};

void expectTitleRoomAndWholePrompt(QMessageBox& box, const TitleCase& c) {
    const QString title = QString::fromStdU16String(c.title);
    EXPECT_GE(box.width(), leastWidthFor(title));
    // The toolkit lays the box out again on many occasions; it stays as wide.
    QApplication::sendPostedEvents();
    box.adjustSize();
    QEvent layoutRequest(QEvent::LayoutRequest);
    QApplication::sendEvent(&box, &layoutRequest);
    EXPECT_GE(box.width(), leastWidthFor(title));
    // The prompt is still shown whole, on one line.
    int prompts = 0;
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == QString::fromStdU16String(c.prompt)) {
            ++prompts;
            EXPECT_TRUE(label->isVisible());
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_LT(label->height(), 2 * label->fontMetrics().height());
        }
    }
    EXPECT_EQ(prompts, 1);
}

TEST(MessageBoxFrame, IsWideEnoughForItsTitleBesideTheTitleBarsButtons) {
    for (const TitleCase& c : titleCases) {
        SCOPED_TRACE(c.name);
        const testsupport::BoxCloser closer(
            QString::fromStdU16String(c.title), QString::fromStdU16String(c.prompt),
            [&](QMessageBox& box) { expectTitleRoomAndWholePrompt(box, c); });
        showPrompt(c.prompt, c.title);
    }
}

TEST(MessageBoxFrame, IsFixedInSizeWithOnlyATitleAndCloseOnItsFrame) {
    const testsupport::BoxCloser closer("Kelvarin", "123-45-6789", [](QMessageBox& box) {
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_EQ(box.size(), box.minimumSize());
        // Widened, it is still centred where the toolkit places a box
        // of no window.
        EXPECT_NEAR(box.geometry().center().x(), box.screen()->availableGeometry().center().x(), 1);
        const Qt::WindowFlags flags = box.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
        // What the window system is told: a title and a close button alone, chosen by the
        // program (CustomizeWindowHint), not the toolkit's own choice for a dialog, with
        // which the window manager decides whether to offer minimise.
        ASSERT_NE(box.windowHandle(), nullptr);
        const Qt::WindowFlags told = box.windowHandle()->flags();
        EXPECT_TRUE(told.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(told.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(told.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(told & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                             Qt::WindowShadeButtonHint | Qt::WindowFullscreenButtonHint))
            << std::hex << told.toInt();
    });
    showPrompt(u"123-45-6789", u"Kelvarin");
}

// Every part of the box's accessible tree, depth first.
void collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& parts) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(node->indexOfChild(child), i);
        parts.push_back(child);
        collect(child, parts);
    }
}

TEST(MessageBoxAccessibility, OffersOnlyTheVisiblePromptAndOk) {
    const struct {
        const char* name;
        const char* text;
        std::function<void()> show;
    } cases[] = {
        {"a prompt", "150 lbs =  68.03893 Kg",
         [] { showPrompt(u"150 lbs =  68.03893 Kg", u"Kelvarin"); }},
        // Screen readers pass over an alert's labels of fewer than three words.
        {"a prompt of two words", "No Errors", [] { showPrompt(u"No Errors", u"Kelvarin"); }},
        {"a run-time error's report", "Run-time error 1: Overflow",
         [] { rt::reportRuntimeError(rt::RuntimeError(rt::ErrorNumber::Overflow, "Overflow")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::BoxCloser closer("Kelvarin", c.text, [](QMessageBox& box) {
            // As on a desktop: the box has the keyboard, and OK the focus.
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            ASSERT_EQ(QApplication::focusWidget(), box.button(QMessageBox::Ok));
            QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
            EXPECT_EQ(alert->text(QAccessible::Name), box.windowTitle());
            EXPECT_EQ(alert->text(QAccessible::Value), box.text());
            // The prompt is the alert's own text too, which screen readers read first.
            QAccessibleTextInterface* ownText = alert->textInterface();
            ASSERT_NE(ownText, nullptr);
            EXPECT_EQ(ownText->text(0, ownText->characterCount()), box.text());
            std::vector<QAccessibleInterface*> parts;
            collect(alert, parts);
            QStringList spoken;
            for (QAccessibleInterface* part : parts) {
                const QString name = part->text(QAccessible::Name);
                SCOPED_TRACE(name.toStdString());
                EXPECT_FALSE(part->state().invisible);
                const auto* widget = qobject_cast<const QWidget*>(part->object());
                ASSERT_NE(widget, nullptr);
                EXPECT_TRUE(widget->isVisible());
                // Focus is reported by the part that has it alone.
                EXPECT_EQ(part->state().focused, widget == QApplication::focusWidget())
                    << "role " << part->role();
                if (part->role() == QAccessible::Button ||
                    part->role() == QAccessible::StaticText) {
                    spoken << name;
                }
            }
            EXPECT_EQ(spoken.join('|').toStdString(),
                      (box.text() + '|' + box.button(QMessageBox::Ok)->text()).toStdString());
        });
        c.show();
    }
}

} // namespace
