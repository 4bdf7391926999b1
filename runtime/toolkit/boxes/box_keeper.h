// SPDX-License-Identifier: MIT
// Keeps an open box within the user's reach while it blocks its window.
#pragma once

#include <QObject>

class QMessageBox;
class QWidget;

namespace rt::detail {

// Qt leaves a modal box minimised when its window is restored or activated, and lets the
// window take the keyboard from it (as a plain QMessageBox shows under mutter), so that
// the window does nothing and the box cannot be found but by Alt+Tab; and where Qt draws
// the title bar itself (Wayland without server-side title bars) it offers minimise and
// maximise on every window, the box's flags notwithstanding (a box draws its own bar
// there, box_title_bar.h, but the compositor's keys may still do either). So: whenever
// the window is activated or restored, the box comes back, raised and active, its OK
// focused; a box minimised alone comes straight back; and a maximised box goes back to
// its own size and place. On Wayland the compositor decides whether to grant the
// toolkit's request for the keyboard (xdg_activation): sway 1.7 and mutter 43 do not
// grant Qt 6.4's.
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
