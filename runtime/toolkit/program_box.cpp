// SPDX-License-Identifier: MIT
#include "runtime/toolkit/program_box.h"

#include <QGuiApplication>
#include <QLatin1String>
#include <QShowEvent>
#include <QWindow>

namespace rt::detail {
namespace {

// A compositor that sends no more frames for the box (the toolkit itself gives up on a
// frame after 100 ms) is waited for no longer than this.
constexpr int dismissWaitMilliseconds = 250;

bool framesPacedByCallbacks() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

ProgramBox::ProgramBox(QWidget* parent)
    : QMessageBox(parent), dismissAfterFrame_(framesPacedByCallbacks()) {
    dismissDeadline_.setSingleShot(true);
    dismissDeadline_.setInterval(dismissWaitMilliseconds);
    connect(&dismissDeadline_, &QTimer::timeout, this, &ProgramBox::finishDismissal);
}

// As a dialog is shown, the toolkit centres it over its window in its show event, by
// where its frame goes, unless the program has placed it. A box never shown has no frame
// yet, so its client area goes there; a box shown before keeps the frame it had, and
// would stand a title bar lower (20 px under openbox). Its client area goes where a new
// box's would, and the box counts as placed by the toolkit, as before. The place is
// also given to the box's window itself: where the toolkit knew no frame (the window
// manager had not yet told it of one when the box last went) the window made anew for
// the box already stands there, the toolkit moves nothing, and it then tells the window
// manager no position, which places the box itself, a title bar lower (seen now and then
// on a busy machine).
//
// The box is laid out and sized by then, and its window made but not yet mapped: the
// server is given its picture for the mapping (picture_at_map.h).
void ProgramBox::showEvent(QShowEvent* event) {
    const bool centred = !event->spontaneous() && !testAttribute(Qt::WA_Moved);
    QMessageBox::showEvent(event);
    if (centred) {
        setGeometry(QRect(pos(), size()));
        if (QWindow* window = windowHandle()) {
            window->setGeometry(geometry()); // the window manager is told the box was placed
        }
        setAttribute(Qt::WA_Moved, false);
    }
    if (!event->spontaneous()) {
        pictureAtMap_.give(*this);
    }
}

// A kept box is shown again as it was, unless its looks change.
void ProgramBox::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        pictureAtMap_.forget();
        break;
    default:
        break;
    }
    QMessageBox::changeEvent(event);
}

// Works around the toolkit's Wayland platform (Qt 6.4): hiding a window destroys its
// pending frame callback on this thread, while the toolkit's frame-event thread may be
// handling the compositor's answer to that callback and destroys it as well. Now and then
// a box dismissed right after its OK button was drawn pressed aborted the program in
// wl_proxy_unref ("proxy->refcount > 0"), after "QWaitCondition::wakeAll(): mutex lock
// failure". So a dismissal waits for the box's next update request, which the toolkit
// delivers only once no frame callback is pending, and the box goes then.
void ProgramBox::done(int result) {
    QWindow* window = windowHandle();
    if (!dismissAfterFrame_ || window == nullptr || !isVisible()) {
        QMessageBox::done(result);
        return;
    }
    if (pendingResult_) {
        return; // dismissed already: it goes at the next frame, as first asked
    }
    pendingResult_ = result;
    window->installEventFilter(this);
    window->requestUpdate();
    dismissDeadline_.start();
}

bool ProgramBox::eventFilter(QObject* watched, QEvent* event) {
    if (pendingResult_ && watched == windowHandle() && event->type() == QEvent::UpdateRequest) {
        finishDismissal();
        return true; // the box goes: nothing more is drawn in it
    }
    return QMessageBox::eventFilter(watched, event);
}

void ProgramBox::finishDismissal() {
    if (!pendingResult_) {
        return;
    }
    const int result = *pendingResult_;
    pendingResult_.reset();
    dismissDeadline_.stop();
    if (QWindow* window = windowHandle()) {
        window->removeEventFilter(this);
    }
    QMessageBox::done(result);
}

} // namespace rt::detail
