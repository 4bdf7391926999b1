// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/window_boxes.h"

#include "runtime/toolkit/boxes/box_keeper.h"
#include "runtime/toolkit/boxes/box_title_bar.h"
#include "runtime/toolkit/boxes/button_row_style.h"
#include "runtime/toolkit/boxes/program_box.h"
#include "runtime/toolkit/qt_text.h"
#include "runtime/toolkit/window_system.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

#include <algorithm>

namespace rt::detail {

struct WindowBoxes::Kept {
    Kept(QWidget* owner, const BoxContent& shown)
        : box(owner), keeper(box, owner), content(shown) {}

    ProgramBox box;
    BoxKeeper keeper;
    BoxContent content;
    std::unique_ptr<BoxTitleBar> titleBar; // where the toolkit's own would offer too much
};

WindowBoxes::WindowBoxes(QWidget* owner) : owner_(owner) {}

WindowBoxes::~WindowBoxes() = default;

void WindowBoxes::show(const BoxContent& content) {
    // The application's style may change without a change of theme (the program's own
    // call, or a platform theme that sets its style): a box and its row of buttons were
    // drawn in the style they were made in.
    if (themeChanged_ || madeInStyle_ != QApplication::style()) {
        themeChanged_ = false;
        kept_.clear();
        titleFont_.reset();
        buttonRowStyle_.reset();
        madeInStyle_ = QApplication::style();
    }
    Kept& kept = boxFor(content);
    // The toolkit centres a dialog over its window each time it is shown, unless the
    // program has placed it.
    kept.box.setAttribute(Qt::WA_Moved, false);
    kept.keeper.watchWindow();
    kept.box.exec();
    kept.keeper.stopWatchingWindow();
    kept.box.releaseWindow();
}

WindowBoxes::Kept& WindowBoxes::boxFor(const BoxContent& content) {
    const auto same = std::find_if(kept_.begin(), kept_.end(), [&](const auto& kept) {
        return kept->content.title == content.title && kept->content.prompt == content.prompt &&
               kept->content.errorReport == content.errorReport;
    });
    if (same != kept_.end()) {
        std::rotate(same, same + 1, kept_.end());
        return *kept_.back();
    }
    if (kept_.size() == keptBoxes) {
        kept_.erase(kept_.begin());
    }
    kept_.push_back(std::make_unique<Kept>(owner_, content));
    ProgramBox& box = kept_.back()->box;
    // Plain text keeps every blank.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(toQString(content.title));
    // A title and a close button only: for a dialog the toolkit would add its own choice
    // of buttons, and the window hints would then leave it to the window manager whether
    // to offer minimise (which strands the box's window) and maximise (which moves it).
    // Where the toolkit draws the title bar, it offers both whatever the flags: the box
    // has none of the toolkit's there (the toolkit drops the frameless hint beside any
    // button hint), and draws its own.
    const Qt::WindowFlags kind = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    if (toolkitDrawsTitleBarsOf(owner_)) {
        box.setWindowFlags(kind | Qt::FramelessWindowHint);
        kept_.back()->titleBar = std::make_unique<BoxTitleBar>(box, titleFont());
    } else {
        box.setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    }
    box.setIcon(content.errorReport ? QMessageBox::Critical : QMessageBox::NoIcon);
    if (auto* buttonRow = box.findChild<QDialogButtonBox*>()) {
        if (!buttonRowStyle_) {
            buttonRowStyle_ = makeButtonRowStyle();
        }
        buttonRow->setStyle(buttonRowStyle_.get());
    }
    box.setText(toQString(content.prompt));
    box.setStandardButtons(QMessageBox::Ok);
    makeRoomForTitle(box);
    return *kept_.back();
}

// Works around QMessageBox's size: it sizes itself to its parts each time it lays itself
// out, allowing for its title only in its own font and with little room beside it, so
// that window managers cut the title of a box with a short prompt ("Kelvarin" above
// "123-45-6789" shows as "..."). The prompt's label is given
// the room that is missing as its least width, so that every layout of the box, the one
// made as it is shown and before it is placed included, is wide enough. The prompt and
// OK stay as they are.
void WindowBoxes::makeRoomForTitle(QMessageBox& box) {
    auto* prompt = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!prompt || !box.layout()) {
        return;
    }
    const int wanted = measureTitleWidth(box.windowTitle(), titleFont());
    if (wanted > box.layout()->totalMinimumSize().width()) {
        // The row of buttons may be what sets the box's least width; so wide a prompt sets
        // it instead, which shows how much the box needs beside the prompt.
        prompt->setMinimumWidth(wanted);
        const int besidePrompt = box.layout()->totalMinimumSize().width() - wanted;
        prompt->setMinimumWidth(wanted - besidePrompt);
    }
}

const QFont& WindowBoxes::titleFont() {
    if (!titleFont_) {
        titleFont_ = titleBarFont();
    }
    return *titleFont_;
}

} // namespace rt::detail
