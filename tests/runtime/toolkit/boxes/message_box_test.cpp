// SPDX-License-Identifier: MIT
// The message box as the user gets it: shown for real, looked at while it is open, and
// dismissed with its OK button.
#include "runtime/errors.h"
#include "runtime/message_box.h"
#include "tests/support/box_closer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SeenBox {
    bool shown = false;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QStringList buttonTexts;
    bool okHasIcon = true;
};

// Runs `show`, which should open a box with `title` and `text`, and notes what the box is
// while it is open.
SeenBox whileOpen(const std::function<void()>& show, const QString& title, const QString& text) {
    SeenBox seen;
    testsupport::BoxCloser closer(title, text, [&](QMessageBox& box) {
        seen.shown = true;
        seen.format = box.textFormat();
        seen.icon = box.icon();
        seen.modality = box.windowModality();
        for (QAbstractButton* button : box.buttons()) {
            seen.buttonTexts << button->text();
        }
        if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
            seen.okHasIcon = !ok->icon().isNull();
        }
    });
    show();
    return seen;
}

QString standardOkText() {
    QMessageBox reference(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
    return reference.button(QMessageBox::Ok)->text();
}

TEST(MessageBoxOnScreen, ShowsThePromptUnderTheTitleWithOkAloneAndNoIcons) {
    struct Case {
        const char* name;
        std::function<void()> show;
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {"a prompt with the application title",
         [] { rt::messageBox(rt::Tagged(rt::Text(u"150 lbs =  68.03893 Kg"))); }, "Kelvarin",
         "150 lbs =  68.03893 Kg", QMessageBox::NoIcon},
        {"a title of its own",
         [] {
             rt::messageBox(rt::Tagged(rt::Text(u"<b>x</b>")), rt::okOnly,
                            rt::Tagged(rt::Text(u"Other")));
         },
         "Other", "<b>x</b>", QMessageBox::NoIcon},
        {"a run-time error's report",
         [] { rt::reportRuntimeError(rt::RuntimeError(rt::ErrorNumber::Overflow, "Overflow")); },
         "Kelvarin", "Run-time error 1: Overflow", QMessageBox::Critical},
    };
    for (int round = 0; round < 2; ++round) { // the first box of the process, and a later one
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(round);
            const SeenBox seen = whileOpen(c.show, c.title, c.text);
            ASSERT_TRUE(seen.shown);
            EXPECT_EQ(seen.format, Qt::PlainText);
            EXPECT_EQ(seen.icon, c.icon);
            EXPECT_EQ(seen.modality, Qt::ApplicationModal);
            EXPECT_EQ(seen.buttonTexts, QStringList{standardOkText()});
            EXPECT_FALSE(seen.okHasIcon);
        }
    }
}

} // namespace
