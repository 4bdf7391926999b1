// SPDX-License-Identifier: MIT
// The program's message box widget, shown again for each box of its window.
#pragma once

#include <QMessageBox>

namespace rt::detail {

// A box of the program's, for the accessibility factory to know it by, placed as a new
// box is each time it is shown.
class ProgramBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Lets the window system's window go once the box is dismissed, so that neither the
    // window system nor screen readers (who are shown every window the toolkit holds, open
    // or not) meet a box that is not open; showing the box again makes it anew.
    void releaseWindow() { destroy(); }

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace rt::detail
