// SPDX-License-Identifier: MIT
// The program's message box widget, shown again for each box of its window.
#pragma once

#include "runtime/toolkit/after_last_frame.h"
#include "runtime/toolkit/boxes/compositor_modal.h"
#include "runtime/toolkit/boxes/picture_at_map.h"

#include <QMessageBox>
#include <QStringList>

namespace rt::detail {

// A box of the program's, for the accessibility factory to know it by, placed as a new
// box is each time it is shown.
class ProgramBox final : public QMessageBox {
public:
    explicit ProgramBox(QWidget* parent);

    // Lets the window system's window go once the box is dismissed, so that neither the
    // window system nor screen readers (who are shown every window the toolkit holds, open
    // or not) meet a box that is not open; showing the box again makes it anew.
    void releaseWindow() { destroy(); }

    // Whether a dismissal waits until the toolkit is done with the box's last frame: where
    // it paces drawing by frame callbacks.
    void setDismissAfterFrame(bool wait) { dismissAfterFrame_ = wait; }

    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStringList shownContent() const;

    bool dismissAfterFrame_;
    AfterLastFrame afterLastFrame_;
    CompositorModal compositorModal_;
    PictureAtMap pictureAtMap_;
    QStringList pictured_; // the content shown in the picture at map
};

} // namespace rt::detail
