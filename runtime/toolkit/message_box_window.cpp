// SPDX-License-Identifier: MIT
#include "runtime/toolkit/message_box_window.h"

#include "runtime/toolkit/accessibility.h"
#include "runtime/toolkit/qt_text.h"
#include "runtime/toolkit/running_handler.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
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

// How wide a box must be for a window manager to show its whole title: the title in
// the title bar's font, bold as most title bars set it, beside the buttons window
// managers draw there (window menu, minimise, maximise and close; openbox draws all four
// on a box, maximise included, though the box's hints and fixed size keep it from being
// maximised), each about as wide as the bar is high, the bar about one and a half lines
// of its font high, and a line's height of padding around the title. Where the platform
// names no title-bar font, Qt gives its default font, no smaller than usual title fonts.
// Measuring resolves the bold font against the installed fonts anew for every box, so
// each width is kept for its title and font; another font measures again.
int widthShowingTitle(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    static QString measuredFont;
    static QHash<QString, int> widths;
    if (const QString key = font.key(); key != measuredFont) {
        measuredFont = key;
        widths.clear();
    }
    if (const auto known = widths.constFind(title); known != widths.constEnd()) {
        return *known;
    }
    const QFontMetrics metrics(font);
    constexpr int titleBarButtons = 4;
    const int buttonWidth = metrics.height() * 3 / 2;
    const int width =
        metrics.horizontalAdvance(title) + titleBarButtons * buttonWidth + metrics.height();
    widths.insert(title, width);
    return width;
}

// QMessageBox sizes itself to its parts each time it lays itself out, allowing for its
// title only in its own font and with little room beside it, so window managers cut
// the title of a box with a short prompt: openbox shows "..." for "Kelvarin" above
// "123-45-6789", and a plain QMessageBox shows it as well. The prompt's label is given
// the room that is missing as its least width, so that every layout of the box, the one
// made as it is shown and before it is placed included, is wide enough. The prompt and
// OK stay as they are.
void makeRoomForTitle(QMessageBox& box) {
    auto* prompt = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!prompt || !box.layout()) {
        return;
    }
    const int wanted = widthShowingTitle(box.windowTitle());
    if (wanted > box.layout()->totalMinimumSize().width()) {
        // The row of buttons may be what sets the box's least width; so wide a prompt sets
        // it instead, which shows how much the box needs beside the prompt.
        prompt->setMinimumWidth(wanted);
        const int besidePrompt = box.layout()->totalMinimumSize().width() - wanted;
        prompt->setMinimumWidth(wanted - besidePrompt);
    }
}

// Keeps the open box within the user's reach while it blocks its window. Qt leaves a
// modal box minimised when its window is restored or activated, and lets the window
// take the keyboard from it (as a plain QMessageBox shows under mutter), so that the
// window does nothing and the box cannot be found but by Alt+Tab; and where Qt draws
// the title bar itself (Wayland without server-side title bars) it offers minimise and
// maximise on every window, the box's flags notwithstanding. So: whenever the window
// is activated or restored, the box comes back, raised and active, its OK focused; a box
// minimised alone comes straight back; and a maximised box goes back to its own size
// and place. On Wayland the compositor decides whether to grant the toolkit's request
// for the keyboard (xdg_activation): sway 1.7 and mutter 43 do not grant Qt 6.4's.
class BoxKeeper final : public QObject {
public:
    BoxKeeper(QMessageBox& box, QWidget* window) : box_(box), window_(window) {
        box_.installEventFilter(this);
        if (window_) {
            window_->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool ofWindow = watched == window_ && watched != &box_;
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (ofWindow) {
                later(&BoxKeeper::bringBack);
            }
            break;
        case QEvent::WindowStateChange:
            if (ofWindow && !window_->isMinimized()) {
                later(&BoxKeeper::bringBack);
            } else if (watched == &box_ && box_.isMinimized()) {
                later(&BoxKeeper::bringBack); // a box minimised alone comes straight back
            } else if (watched == &box_ &&
                       (box_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
                later(&BoxKeeper::unmaximise);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // After the event that asks for it, so that the toolkit has finished handling it.
    void later(void (BoxKeeper::*step)()) {
        QMetaObject::invokeMethod(
            this, [this, step] { (this->*step)(); }, Qt::QueuedConnection);
    }

    void bringBack() {
        if (!box_.isVisible() || (window_ && window_->isMinimized())) {
            return;
        }
        if (box_.windowState() & Qt::WindowMinimized) {
            box_.setWindowState(box_.windowState() & ~Qt::WindowMinimized);
            box_.show();
        }
        box_.raise();
        box_.activateWindow();
    }

    void unmaximise() {
        box_.setWindowState(box_.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }

    QMessageBox& box_;
    QWidget* window_;
};

} // namespace

void showBoxOnScreen(const BoxContent& shown) {
    QWidget* owner = RunningHandler::window();
    // What the handler drew before the box is shown now: the toolkit would otherwise
    // paint it only from the box's own event loop, together with the box.
    if (owner) {
        QCoreApplication::sendPostedEvents(owner, QEvent::UpdateRequest);
    }
    ProgramBox box(owner ? owner : QApplication::activeWindow());
    // Plain text keeps every blank.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(toQString(shown.title));
    // A title and a close button only: for a dialog the toolkit would add its own choice
    // of buttons, and the window hints would then leave it to the window manager whether
    // to offer minimise (which strands the box's window) and maximise (which moves it).
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setIcon(shown.errorReport ? QMessageBox::Critical : QMessageBox::NoIcon);
    if (auto* buttonRow = box.findChild<QDialogButtonBox*>()) {
        buttonRow->setStyle(buttonRowStyle());
    }
    box.setText(toQString(shown.prompt));
    box.setStandardButtons(QMessageBox::Ok);
    makeRoomForTitle(box);
    const BoxKeeper keeper(box, box.parentWidget());
    box.exec();
}

} // namespace rt::detail
