// SPDX-License-Identifier: MIT
// A window of the program's (a dismissed box, the closed main window) goes only once the
// toolkit is done with its last frame.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace rt::detail {

// Works around the toolkit's Wayland platform (Qt 6.4 to 6.8): the compositor's answer to
// a window's frame callback is handled on the toolkit's frame thread, which queues the
// window's next update request and only then lets go of the window's frame lock. A window
// hidden and destroyed on this thread in between has its lock destroyed while that thread
// holds it, which may corrupt the heap or hang the frame thread. So the window goes at its
// next update request, which comes once no frame callback is pending and is not drawn
// on, and only after this thread has taken the frame lock once more.
class AfterLastFrame final : public QObject {
public:
    AfterLastFrame();

    // Runs `then` once `window` has no frame in flight, or after a deadline where the
    // compositor answers no more frames; a call while one waits is dropped.
    void start(QWindow& window, std::function<void()> then);
    bool waiting() const { return static_cast<bool>(then_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QPointer<QWindow> window_;
    std::function<void()> then_;
    QTimer deadline_;
};

} // namespace rt::detail
