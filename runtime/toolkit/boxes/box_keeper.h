// SPDX-License-Identifier: MIT
// Keeps an open box within the user's reach while it blocks its window.
#pragma once

#include <QObject>

class QMessageBox;
class QWidget;

namespace rt::detail {

// Works around the toolkit's modal boxes: it leaves a modal box minimised when its window
// is restored or activated, and lets the window take the keyboard from it, so that the
// window does nothing and the box can be found only by Alt+Tab; and the window manager's
// keys may minimise or maximise a box whatever its flags. So: whenever the window is
// activated or restored, the box comes back, raised and active; a box minimised alone
// comes straight back; and a maximised box goes back to its own size and place. On
// Wayland the compositor decides whether to grant the toolkit's request for the keyboard
// (xdg_activation), and some grant none.
//
// The keeper watches the box for as long as both live, and the window only while the box
// is open (between watchWindow() and stopWatchingWindow()).
class BoxKeeper final : public QObject {
public:
    BoxKeeper(QMessageBox& box, QWidget* window);

    void watchWindow();
    void stopWatchingWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void later(void (BoxKeeper::*step)());
    void bringBack();
    void unmaximise();

    QMessageBox& box_;
    QWidget* window_;
};

} // namespace rt::detail
