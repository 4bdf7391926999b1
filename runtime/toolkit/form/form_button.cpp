// SPDX-License-Identifier: MIT
#include "runtime/toolkit/form/form_button.h"

#include <QKeyEvent>

namespace rt::detail {

// Presses and releases both go through pressAsSpace, which hands QPushButton a space event for
// Return or Enter and any other key unchanged.
void FormButton::keyPressEvent(QKeyEvent* event) { pressAsSpace(event, &FormButton::keyPressed); }

void FormButton::keyReleaseEvent(QKeyEvent* event) {
    pressAsSpace(event, &FormButton::keyReleased);
}

void FormButton::pressAsSpace(QKeyEvent* event, void (FormButton::*handle)(QKeyEvent*)) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        (this->*handle)(event);
        return;
    }
    QKeyEvent space(event->type(), Qt::Key_Space, event->modifiers() & ~Qt::KeypadModifier,
                    QStringLiteral(" "), event->isAutoRepeat(),
                    static_cast<quint16>(event->count()));
    (this->*handle)(&space);
    // QPushButton marks only the local space event; uncopied, a key it ignored would stay accepted
    // and never reach the parent widget.
    event->setAccepted(space.isAccepted());
}

} // namespace rt::detail
