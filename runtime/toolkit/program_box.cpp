// SPDX-License-Identifier: MIT
#include "runtime/toolkit/program_box.h"

#include <QShowEvent>

namespace rt::detail {

// As a dialog is shown, the toolkit centres it over its window in its show event, by
// where its frame goes, unless the program has placed it. A box never shown has no frame
// yet, so its client area goes there; a box shown before keeps the frame it had, and
// would stand a title bar lower (20 px under openbox). Its client area goes where a new
// box's would, and the box counts as placed by the toolkit, as before.
void ProgramBox::showEvent(QShowEvent* event) {
    const bool centred = !event->spontaneous() && !testAttribute(Qt::WA_Moved);
    QMessageBox::showEvent(event);
    if (!centred) {
        return;
    }
    if (const QPoint framePlace = pos(); framePlace != geometry().topLeft()) {
        setGeometry(QRect(framePlace, size()));
        setAttribute(Qt::WA_Moved, false);
    }
}

} // namespace rt::detail
