// SPDX-License-Identifier: MIT
#include "runtime/message_box.h"

#include "runtime/errors.h"
#include "runtime/toolkit/session/application.h"
#include "runtime/toolkit/boxes/box_display.h"
#include "runtime/toolkit/boxes/message_box_window.h"
#include "runtime/toolkit/qt_text.h"

#include <QString>

#include <cstdio>
#include <utility>

namespace rt {
namespace {

detail::BoxDisplay boxDisplay = &detail::showBoxOnScreen;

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
