#include "runtime/message_box.h"

#include "runtime/application.h"
#include "runtime/box_display.h"
#include "runtime/errors.h"
#include "runtime/qt_text.h"
#include "runtime/running_handler.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include <cstdio>
#include <utility>

namespace rt {
namespace {

// The box's OK button has no icon. Where the style would give a dialog's buttons one,
// the button row would look it up in the icon theme and decode it for every box, only
// for the box to take it away again; this style, set on the row alone, says that its
// buttons have none, so none is made. It is made at the first box and goes with the
// toolkit.
class ButtonsWithoutIcons final : public QProxyStyle {
public:
    ButtonsWithoutIcons() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
        setParent(QApplication::instance());
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* buttonRowStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ButtonsWithoutIcons;
    }
    return style;
}

void showOnScreen(const detail::BoxContent& shown) {
    QWidget* owner = detail::RunningHandler::window();
    QMessageBox box(owner ? owner : QApplication::activeWindow());
    // Plain text keeps every blank.
    box.setTextFormat(Qt::PlainText);
    box.setText(detail::toQString(shown.prompt));
    box.setWindowTitle(detail::toQString(shown.title));
    box.setIcon(shown.errorReport ? QMessageBox::Critical : QMessageBox::NoIcon);
    if (auto* buttonRow = box.findChild<QDialogButtonBox*>()) {
        buttonRow->setStyle(buttonRowStyle());
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

detail::BoxDisplay boxDisplay = &showOnScreen;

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
