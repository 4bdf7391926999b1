// SPDX-License-Identifier: MIT
#include "runtime/toolkit/message_box_window.h"

#include "runtime/toolkit/form_window.h"
#include "runtime/toolkit/qt_text.h"
#include "runtime/toolkit/running_handler.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace rt::detail {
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

} // namespace

BoxWindow::BoxWindow(QWidget* owner) : box_(owner), keeper_(box_, owner) {
    // Plain text keeps every blank.
    box_.setTextFormat(Qt::PlainText);
    // A title and a close button only: for a dialog the toolkit would add its own choice
    // of buttons, and the window hints would then leave it to the window manager whether
    // to offer minimise (which strands the box's window) and maximise (which moves it).
    box_.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (auto* buttonRow = box_.findChild<QDialogButtonBox*>()) {
        buttonRow->setStyle(buttonRowStyle());
    }
    box_.setStandardButtons(QMessageBox::Ok);
}

void BoxWindow::show(const BoxContent& content) {
    box_.setWindowTitle(toQString(content.title));
    box_.setIcon(content.errorReport ? QMessageBox::Critical : QMessageBox::NoIcon);
    box_.setText(toQString(content.prompt));
    makeRoomForTitle();
    placeAsNew();
    keeper_.watchWindow();
    box_.exec();
    keeper_.stopWatchingWindow();
    box_.releaseWindow();
}

// QMessageBox sizes itself to its parts each time it lays itself out, allowing for its
// title only in its own font and with little room beside it, so window managers cut
// the title of a box with a short prompt: openbox shows "..." for "Kelvarin" above
// "123-45-6789", and a plain QMessageBox shows it as well. The prompt's label is given
// the room that is missing as its least width, so that every layout of the box, the one
// made as it is shown and before it is placed included, is wide enough. The prompt and
// OK stay as they are.
void BoxWindow::makeRoomForTitle() {
    auto* prompt = box_.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!prompt || !box_.layout()) {
        return;
    }
    prompt->setMinimumWidth(0); // what the last box's title needed
    if (!titleFont_) {
        titleFont_ = titleBarFont();
    }
    const int wanted = titleWidths_.widthFor(box_.windowTitle(), *titleFont_);
    if (wanted > box_.layout()->totalMinimumSize().width()) {
        // The row of buttons may be what sets the box's least width; so wide a prompt sets
        // it instead, which shows how much the box needs beside the prompt.
        prompt->setMinimumWidth(wanted);
        const int besidePrompt = box_.layout()->totalMinimumSize().width() - wanted;
        prompt->setMinimumWidth(wanted - besidePrompt);
    }
}

// The toolkit centres a dialog over its window each time it is shown, unless the program
// has placed it.
void BoxWindow::placeAsNew() { box_.setAttribute(Qt::WA_Moved, false); }

void showBoxOnScreen(const BoxContent& shown) {
    FormWindow* owner = RunningHandler::window();
    // What the handler drew before the box is shown now: the toolkit would otherwise
    // paint it only from the box's own event loop, together with the box.
    if (owner) {
        QCoreApplication::sendPostedEvents(owner, QEvent::UpdateRequest);
        owner->boxWindow().show(shown);
        return;
    }
    BoxWindow(QApplication::activeWindow()).show(shown);
}

} // namespace rt::detail
