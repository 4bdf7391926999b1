// SPDX-License-Identifier: MIT
// A box named modal to the compositor, where the compositor learns it only through a
// protocol the toolkit does not speak.
#pragma once

#include <QObject>

class QWindow;
struct gtk_surface1;

namespace rt::detail {

// Works around the toolkit's Wayland platform (Qt 6.4), which names a box's window as the
// box's parent (xdg_toplevel.set_parent) but does not tell the compositor that the box is
// modal: mutter 43, which learns that only through its gtk_shell1 protocol, as GTK's
// dialogs tell it, then gives a click on the window the keyboard, and its minimise key
// hides the box alone, the window left blocked. Told (gtk_surface1.set_modal), mutter
// keeps the keyboard with the box when the window is clicked and minimises no box alone.
// Each showing of the box's window is named modal once the compositor knows it as a
// toplevel and before it is mapped, and the name is given back as the window goes. Where
// the compositor offers no gtk_shell1, or offers xdg_wm_dialog_v1 (xdg-dialog-v1), which
// the toolkit speaks itself from Qt 6.8 on, nothing is done.
class CompositorModal final : public QObject {
public:
    CompositorModal() = default;
    ~CompositorModal() override;
    CompositorModal(const CompositorModal&) = delete;
    CompositorModal& operator=(const CompositorModal&) = delete;

    // Call as the box's window is about to be shown: it is named modal as it shows.
    void watch(QWindow& window);
    // Call before the box's window is hidden: the compositor's name for it is given back
    // while the window still stands (it is given back as the window goes, else).
    void forget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell(QWindow& window);

    gtk_surface1* modal_ = nullptr; // the compositor's name for the shown window, if told
};

} // namespace rt::detail
