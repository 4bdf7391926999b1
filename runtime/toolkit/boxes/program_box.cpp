// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/program_box.h"

#include "runtime/toolkit/window_system.h"

#include <QShowEvent>
#include <QWindow>

namespace rt::detail {

ProgramBox::ProgramBox(QWidget* parent)
    : QMessageBox(parent), dismissAfterFrame_(framesPacedByCallbacks()) {}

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
        if (dismissAfterFrame_ && windowHandle() != nullptr) {
            windowHandle()->installEventFilter(this); // for its close, made anew each time
        }
        if (windowHandle() != nullptr) {
            compositorModal_.watch(*windowHandle());
        }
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

// A dismissed box goes once the toolkit is done with its last frame (after_last_frame.h).
// However it is dismissed (OK, Return, Escape, its close button, the compositor), the
// toolkit closes the box's window, and destroys it on the spot; the box's own close event
// is eaten by the toolkit on the way, so it is the window's that is held back. The box is
// hidden instead, once the frame thread has let go of it, and its window destroyed as the
// box is released.
bool ProgramBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == windowHandle() && dismissAfterFrame_ &&
        isVisible()) {
        afterLastFrame_.start(*windowHandle(), [this] { hide(); });
        return true;
    }
    return QMessageBox::eventFilter(watched, event);
}

// The compositor is told that the box is no longer modal while its window still stands:
// the toolkit takes the window down as it hides it.
void ProgramBox::setVisible(bool visible) {
    if (!visible) {
        compositorModal_.forget();
    }
    QMessageBox::setVisible(visible);
}

void ProgramBox::done(int result) {
    if (afterLastFrame_.waiting()) {
        return; // dismissed already: it goes as first asked
    }
    QMessageBox::done(result);
}

} // namespace rt::detail
