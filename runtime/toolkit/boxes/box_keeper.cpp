// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/box_keeper.h"

#include <QEvent>
#include <QMessageBox>

namespace rt::detail {

// Events seen on the box and its window become queued calls that bring the box back or undo its
// maximising. The filter goes on the box here, while watchWindow() and stopWatchingWindow() add
// and remove it on the window. It lets every event through to its receiver.
BoxKeeper::BoxKeeper(QMessageBox& box, QWidget* window) : box_(box), window_(window) {
    box_.installEventFilter(this);
}

void BoxKeeper::watchWindow() {
    if (window_) {
        window_->installEventFilter(this);
    }
}

void BoxKeeper::stopWatchingWindow() {
    if (window_) {
        window_->removeEventFilter(this);
    }
}

bool BoxKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Where the box is passed as its own window, its events count as the box's.
    const bool ofWindow = watched == window_ && watched != &box_;
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (ofWindow) {
            later(&BoxKeeper::bringBack);
        }
        break;
    case QEvent::WindowStateChange:
        if (ofWindow && !window_->isMinimized()) {
            later(&BoxKeeper::bringBack);
        } else if (watched == &box_ && box_.isMinimized()) {
            later(&BoxKeeper::bringBack); // a box minimised alone comes straight back
        } else if (watched == &box_ &&
                   (box_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            later(&BoxKeeper::unmaximise);
        }
        break;
    default:
        break;
    }
    return false;
}

// After the event that asks for it, so that the toolkit has finished handling it.
void BoxKeeper::later(void (BoxKeeper::*step)()) {
    // With this object as context, a step still queued when the keeper is destroyed is dropped.
    QMetaObject::invokeMethod(
        this, [this, step] { (this->*step)(); }, Qt::QueuedConnection);
}

void BoxKeeper::bringBack() {
    // Checked when the step runs, since the box may have closed or the window been minimised after
    // it was queued.
    if (!box_.isVisible() || (window_ && window_->isMinimized())) {
        return;
    }
    if (box_.windowState() & Qt::WindowMinimized) {
        box_.setWindowState(box_.windowState() & ~Qt::WindowMinimized);
        box_.show();
    }
    box_.raise();
    box_.activateWindow();
}

void BoxKeeper::unmaximise() {
    // The state change this causes finds neither flag set, so it queues no further step.
    box_.setWindowState(box_.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace rt::detail
