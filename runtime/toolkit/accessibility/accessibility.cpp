// SPDX-License-Identifier: MIT
#include "runtime/toolkit/accessibility/accessibility.h"

#include "runtime/toolkit/boxes/program_box.h"
#include "runtime/toolkit/form/form_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace rt::detail {
namespace {

// A widget offered to assistive technology with the parts it chooses, in the order it
// chooses, where the toolkit would offer every child widget in the order it was made.
class AccessibleWithParts : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(parts().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> offered = parts();
        return index >= 0 && index < offered.size()
                   ? QAccessible::queryAccessibleInterface(offered[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(parts().indexOf(child->object())) : -1;
    }

protected:
    // The parts offered, in the order offered.
    virtual QList<QWidget*> parts() const = 0;
};

// Screen readers announce a form as a window; Qt would offer a plain top-level widget
// as a filler. They read and walk a window's children in the order offered, which for
// Qt is the order the widgets were created in, while a person meets them in tab order:
// this offers the buttons in tab order, ahead of any other part.
class AccessibleForm final : public AccessibleWithParts {
public:
    explicit AccessibleForm(FormWindow* form) : AccessibleWithParts(form, QAccessible::Window) {}

protected:
    QList<QWidget*> parts() const override {
        const auto& form = static_cast<const FormWindow&>(*widget());
        QList<QWidget*> offered;
        for (QPushButton* button : form.buttonsInTabOrder()) {
            offered << button;
        }
        for (QWidget* part : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!part->isWindow() && !offered.contains(part)) {
                offered << part;
            }
        }
        return offered;
    }
};

// Screen readers read a box's tree as it is offered. Qt offers every child widget of a
// box: the hidden label that would hold the icon of a box without one (an unnamed label
// at 0,0), and the row of buttons as an unnamed panel that reports itself focused
// whenever its OK button has the focus; a plain QMessageBox shows the same tree on the
// accessibility bus. A box offers its visible parts only, with its title as its name
// and its prompt as its value, as Qt's own box does.
//
// Works around the toolkit's box having no text of its own, by offering its prompt as
// the alert's own text as well. Screen readers read an alert's own text, and its labels
// only where it has none; newer ones pass over labels that may be those of its controls:
// Orca 48 on, labels of fewer than three words, Orca 51 also labels that take the focus,
// as the prompt's label does (on a click, to select its text). A box whose prompt is
// "No Errors" is heard there as its title and its OK button alone.
class AccessibleBox final : public AccessibleWithParts, public QAccessibleTextInterface {
public:
    explicit AccessibleBox(QMessageBox* box)
        : AccessibleWithParts(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return box().windowTitle();
        case QAccessible::Value:
            return box().text();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : AccessibleWithParts::interface_cast(type);
    }

    // The text alone, read only: no caret, selection or places of characters, of which
    // Qt offers none for the prompt's label either.
    QString text(int startOffset, int endOffset) const override {
        return box().text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box().text().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    QList<QWidget*> parts() const override {
        QList<QWidget*> visible;
        for (QWidget* part : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!part->isWindow() && part->isVisibleTo(widget())) {
                visible << part;
            }
        }
        return visible;
    }

private:
    const QMessageBox& box() const { return static_cast<const QMessageBox&>(*widget()); }
};

// The box's row of buttons only holds them in place: offered as a filler, which screen
// readers pass over, and focused only when it has the focus itself.
class AccessibleButtonRow final : public QAccessibleWidget {
public:
    explicit AccessibleButtonRow(QWidget* row) : QAccessibleWidget(row, QAccessible::Client) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = QApplication::focusWidget() == widget();
        return state;
    }
};

QAccessibleInterface* programAccessible(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<FormWindow*>(object)) {
        return new AccessibleForm(form);
    }
    if (auto* box = dynamic_cast<ProgramBox*>(object)) {
        return new AccessibleBox(box);
    }
    auto* row = qobject_cast<QDialogButtonBox*>(object);
    if (row && dynamic_cast<ProgramBox*>(row->parentWidget())) {
        return new AccessibleButtonRow(row);
    }
    return nullptr;
}

// Tells assistive technology again of the window active and the widget focused, as the
// toolkit does when a window is activated.
void announceActiveWindow(QWidget* window) {
    if (QApplication::activeWindow() != window) {
        return; // it has lost the activation since, and the bridge passed that on
    }
    QAccessible::State activated;
    activated.active = true;
    QAccessibleStateChangeEvent activation(window, activated);
    QAccessible::updateAccessibility(&activation);
    if (QWidget* focused = QApplication::focusWidget()) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// Works around the toolkit's AT-SPI bridge, which comes up only once the session bus has
// answered its question for the accessibility bus's address, an answer handled in the
// message loop, and drops every event it is handed before then. A window shown at start
// can be activated and focused before that answer (now and then on a busy machine), and
// Qt does not send the activation or the focus again once its bridge is up: a screen
// reader running already never hears of the window, as of a plain Qt window started so.
// When the bridge comes up with a window active, this tells it of the window and its
// focus once more; a window activated later the toolkit announces itself, so nothing is
// announced twice.
class AnnounceOnceTheBridgeIsUp final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        const bool comingUp = active && !wasActive;
        wasActive = active;
        QWidget* window = QApplication::activeWindow();
        if (!comingUp || !window) {
            return;
        }
        // Qt turns its bridge active first and links it to the bus after, in the same
        // call: the events go once that call is over (and not at all if the window goes).
        QTimer::singleShot(0, window, [window] { announceActiveWindow(window); });
    }

private:
    bool wasActive = false;
};

AnnounceOnceTheBridgeIsUp announcer;

} // namespace

// The toolkit asks the factories for a widget's interface once and keeps the answer for
// the widget's life. Qt 6.8 asks as soon as a widget's title is set, with no assistive
// technology about (Qt 6.4 only when one asks), so a factory installed once the first
// form was being made came too late for it: the form stayed a filler offering its
// buttons in creation order. Installed here, before any widget exists, it answers the
// first question. The toolkit asks the latest factory first, and installs its own for
// its widgets when the application object is made, so this one comes after that.
void installAccessibility() {
    QAccessible::installFactory(&programAccessible);
    QAccessible::installActivationObserver(&announcer);
}

} // namespace rt::detail
