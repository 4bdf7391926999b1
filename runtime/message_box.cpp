#include "runtime/message_box.h"

#include "runtime/application.h"
#include "runtime/errors.h"
#include "runtime/qt_text.h"
#include "runtime/testing.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace rt {
namespace {

testing::MessageBoxRecorder* recorder = nullptr;

void showOnScreen(const testing::ShownBox& shown) {
    QMessageBox box(shown.errorReport ? QMessageBox::Critical : QMessageBox::NoIcon,
                    detail::toQString(shown.title), detail::toQString(shown.prompt),
                    QMessageBox::Ok,
                    detail::HandlerWindow::current() ? detail::HandlerWindow::current()
                                                     : QApplication::activeWindow());
    // Plain text keeps every blank; some styles put an icon on OK, which the box does
    // not want.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

void show(const testing::ShownBox& shown) {
    if (recorder) {
        recorder->record(shown);
    } else {
        showOnScreen(shown);
    }
}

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
    show({boxTitle, promptText, false});
    return answerOk;
}

void reportRuntimeError(const RuntimeError& error) {
    const std::string report = error.report();
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(detail::project().command.size()),
                 detail::project().command.data(), report.c_str());
    std::fflush(stderr);
    show({Text(detail::project().title), detail::fromQString(QString::fromStdString(report)),
          true});
}

namespace testing {

MessageBoxRecorder::MessageBoxRecorder(std::function<void(const ShownBox&)> whileOpen)
    : whileOpen_(std::move(whileOpen)), previous_(recorder) {
    recorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder() { recorder = previous_; }

void MessageBoxRecorder::record(const ShownBox& box) {
    boxes_.push_back(box);
    if (whileOpen_) {
        whileOpen_(box);
    }
}

} // namespace testing
} // namespace rt
