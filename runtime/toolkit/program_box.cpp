// SPDX-License-Identifier: MIT
#include "runtime/toolkit/program_box.h"

#include <QShowEvent>

namespace rt::detail {

// As a dialog is shown, the toolkit centres it over its window in its show event, by
// where its frame goes, unless the program has placed it. A box never shown has no frame
// yet, so its client area goes there; a box shown before keeps the frame it had, and
// would stand a title bar lower (20 px under openbox). Its client area goes where a new
// box's would, and the box counts as placed by the toolkit, as before. The place is
// given even where the toolkit knew no frame (the window manager had not yet told it of
// one when the box last went): the window made anew for the box would otherwise keep
// the toolkit's place as its frame's, and now and then, on a busy machine, stood a title
// bar lower all the same.
void ProgramBox::showEvent(QShowEvent* event) {
    const bool centred = !event->spontaneous() && !testAttribute(Qt::WA_Moved);
    QMessageBox::showEvent(event);
    if (!centred) {
        return;
    }
    setGeometry(QRect(pos(), size()));
    setAttribute(Qt::WA_Moved, false);
}

} // namespace rt::detail
