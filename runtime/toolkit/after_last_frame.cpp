// SPDX-License-Identifier: MIT
#include "runtime/toolkit/after_last_frame.h"

#include <QEvent>

#include <utility>

namespace rt::detail {
namespace {

// A compositor that answers no more frames for the window is waited for no longer than
// this. The toolkit gives up on a frame after 100 ms, and an answer that comes later
// brings the update request only with the answer to the next frame: the deadline leaves
// room for that second answer on a loaded machine.
constexpr int deadlineMilliseconds = 1000;

} // namespace

AfterLastFrame::AfterLastFrame() {
    deadline_.setSingleShot(true);
    deadline_.setInterval(deadlineMilliseconds);
    connect(&deadline_, &QTimer::timeout, this, &AfterLastFrame::finish);
}

void AfterLastFrame::start(QWindow& window, std::function<void()> then) {
    if (waiting()) {
        return;
    }
    window_ = &window;
    then_ = std::move(then);
    window.installEventFilter(this);
    window.requestUpdate();
    deadline_.start();
}

bool AfterLastFrame::eventFilter(QObject* watched, QEvent* event) {
    if (waiting() && watched == window_ && event->type() == QEvent::UpdateRequest) {
        finish();
        return true; // the window goes: nothing more is drawn in it
    }
    return QObject::eventFilter(watched, event);
}

void AfterLastFrame::finish() {
    if (!waiting()) {
        return;
    }
    deadline_.stop();
    const std::function<void()> then = std::exchange(then_, {});
    if (window_) {
        window_->removeEventFilter(this);
        // Asking for an update takes the window's frame lock on this thread, and so
        // returns only once the frame thread has let go of it.
        window_->requestUpdate();
    }
    then();
}

} // namespace rt::detail
