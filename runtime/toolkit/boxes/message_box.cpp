// SPDX-License-Identifier: MIT
#include "runtime/message_box.h"

#include "runtime/errors.h"
#include "runtime/running_handler.h"
#include "runtime/toolkit/boxes/box_display.h"
#include "runtime/toolkit/boxes/window_boxes.h"
#include "runtime/toolkit/form/form_window.h"
#include "runtime/toolkit/qt_text.h"
#include "runtime/toolkit/session/application.h"

#include <QApplication>
#include <QEvent>
#include <QString>

#include <cstdio>
#include <utility>

namespace rt {
namespace {

// Shows `box` as a modal box of the window whose handler runs, wide enough for its
// whole title and offering screen readers its visible parts only; returns once the user
// has dismissed it.
void showBoxOnScreen(const detail::BoxContent& shown) {
    detail::FormWindow* owner = detail::RunningHandler::window();
    // What the handler drew before the box is shown now: the toolkit would otherwise
    // paint it only from the box's own event loop, together with the box.
    if (owner) {
        QCoreApplication::sendPostedEvents(owner, QEvent::UpdateRequest);
        owner->boxes().show(shown);
        return;
    }
    detail::WindowBoxes(QApplication::activeWindow()).show(shown);
}

detail::BoxDisplay boxDisplay = &showBoxOnScreen;

const Text& textOf(const Tagged& value, const char* what) {
    if (value.type() != Tagged::Type::String) {
        raise(ErrorNumber::TypeMismatch, what);
    }
    return value.text();
}

} // namespace

std::int32_t messageBox(const Tagged& prompt, std::int32_t buttons, const Tagged& title) {
    if (buttons != okOnly) {
        raise(ErrorNumber::InvalidArgument, "a message box has the OK button only");
    }
    const Text& promptText = textOf(prompt, "a message box's prompt is text");
    const Text boxTitle = title.type() == Tagged::Type::Missing
                              ? Text(detail::project().title)
                              : textOf(title, "a message box's title is text");
    boxDisplay({boxTitle, promptText, false});
    return answerOk;
}

void reportRuntimeError(const RuntimeError& error) {
    const std::string report = error.report();
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(detail::project().command.size()),
                 detail::project().command.data(), report.c_str());
    std::fflush(stderr);
    boxDisplay(
        {Text(detail::project().title), detail::fromQString(QString::fromStdString(report)), true});
}

namespace detail {

BoxDisplay replaceBoxDisplay(BoxDisplay display) { return std::exchange(boxDisplay, display); }

} // namespace detail
} // namespace rt
