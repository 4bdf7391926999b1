// SPDX-License-Identifier: MIT
// The window as a screen reader walks it: the buttons in the order a person meets them.
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using FormAccessibility = testsupport::WindowTest;

// The buttons from the first in the tab order, following the focus chain once round.
QStringList tabOrderFrom(QWidget* first) {
    QStringList names;
    QWidget* widget = first;
    do {
        if (qobject_cast<QPushButton*>(widget)) {
            names << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != first && names.size() < 16);
    return names;
}

TEST_F(FormAccessibility, OffersTheButtonsInTabOrderLeftToRight) {
    const frmFunctions& shown = startupWindow();
    QWidget& window = rt::testing::windowOf(shown);
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->childCount(), 4);

    QStringList offered;
    int previousLeft = -1;
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface* child = form->child(i);
        ASSERT_NE(child, nullptr);
        offered << child->object()->objectName();
        // A reader walking back up, or asking where a child stands, gets the same tree.
        EXPECT_EQ(form->indexOfChild(child), i);
        ASSERT_NE(child->parent(), nullptr);
        EXPECT_EQ(child->parent()->object(), &window);
        EXPECT_GT(child->rect().left(), previousLeft)
            << child->text(QAccessible::Name).toStdString();
        previousLeft = child->rect().left();
    }
    const std::string inTabOrder = "cmdAverage cmdKg cmdLine cmdFormat";
    EXPECT_EQ(offered.join(' ').toStdString(), inTabOrder);
    EXPECT_EQ(tabOrderFrom(rt::testing::buttonOf(shown, "cmdAverage")).join(' ').toStdString(),
              inTabOrder);
}

} // namespace
