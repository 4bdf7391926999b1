// SPDX-License-Identifier: MIT
// A form's push button, which the keyboard presses as a form's button is pressed.
#pragma once

#include <QPushButton>

class QKeyEvent;

namespace rt::detail {

// A form's button: Return and keypad Enter press it as the space bar does, down with the
// key and clicked as the key comes up. Qt's push button takes Return only as a default or
// auto-default button, which it then draws as the default and clicks as the key goes
// down; the form's buttons are neither, so a plain Qt window's focused button ignores
// Return (and a screen reader's user hears nothing happen).
class FormButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void pressAsSpace(QKeyEvent* event, void (FormButton::*handle)(QKeyEvent*));
    void keyPressed(QKeyEvent* event) { QPushButton::keyPressEvent(event); }
    void keyReleased(QKeyEvent* event) { QPushButton::keyReleaseEvent(event); }
};

} // namespace rt::detail
