// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/program_box.h"

#include "runtime/toolkit/window_system.h"

#include <QAbstractButton>
#include <QShowEvent>
#include <QWindow>

#include <utility>

namespace rt::detail {

ProgramBox::ProgramBox(QWidget* parent)
    : QMessageBox(parent), dismissAfterFrame_(framesPacedByCallbacks()) {}

// Works around the toolkit's centring of a dialog over its window, in the dialog's show
// event, by where the dialog's frame goes: a box shown before keeps the frame it had and
// would stand a title bar lower than a box never shown, which has no frame yet. Its
// client area goes where a new box's would, and the box still counts as placed by the
// toolkit. The place is given to the box's window too: where the toolkit knew no frame,
// it would move nothing and tell the window manager no position, and the window manager
// would place the box itself.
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
        if (QStringList shown = shownContent(); shown != pictured_) {
            pictureAtMap_.forget();
            pictured_ = std::move(shown);
        }
        pictureAtMap_.give(*this);
        if (dismissAfterFrame_ && windowHandle() != nullptr) {
            windowHandle()->installEventFilter(this); // for its close, made anew each time
        }
        if (windowHandle() != nullptr) {
            compositorModal_.watch(*windowHandle());
        }
    }
}

// What the box shows, as QMessageBox's setters give it: its picture at map is taken anew
// once any of it changes, which the box is told of by no event. (Its own title bar, where
// it has one, shows its title.)
QStringList ProgramBox::shownContent() const {
    QStringList shown{windowTitle(),           text(),
                      informativeText(),       detailedText(),
                      QString::number(icon()), QString::number(textFormat())};
    for (const QAbstractButton* button : buttons()) {
        shown << button->text();
    }
    return shown;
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
