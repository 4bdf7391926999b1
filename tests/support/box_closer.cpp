// SPDX-License-Identifier: MIT
#include "tests/support/box_closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace testsupport {
namespace {

// Watches for modal widgets from a zero-interval timer, which also fires inside the nested loop of
// an exec() call. The first widget is compared with the expected title and text, inspected and
// dismissed through its OK button; a mismatch or a later widget is reported as a failure and
// forced shut. The count in opened_ ties this together: it tells the first widget from later ones,
// and lets the destructor report that none came.
std::string describe(const QWidget& widget) {
    std::string description = widget.metaObject()->className();
    description += " titled \"" + widget.windowTitle().toStdString() + "\"";
    if (const auto* box = qobject_cast<const QMessageBox*>(&widget)) {
        description += " with the text \"" + box->text().toStdString() + "\"";
    }
    return description;
}

// Closes it the way that also ends the exec() that shows it.
void forceClosed(QWidget& widget) {
    // done() ends a dialog's exec() directly, whereas close() can be refused by a widget's close
    // event handler; the hide() at the end covers that.
    if (auto* dialog = qobject_cast<QDialog*>(&widget)) {
        dialog->done(QDialog::Rejected);
    } else {
        widget.close();
    }
    widget.hide();
}

} // namespace

BoxCloser::BoxCloser(QString title, QString text, std::function<void(QMessageBox&)> inspect)
    : title_(std::move(title)), text_(std::move(text)), inspect_(std::move(inspect)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeWhatIsOpen(); });
    timer_.start(0);
}

BoxCloser::~BoxCloser() {
    if (opened_ == 0) {
        ADD_FAILURE() << "no box opened; expected one titled \"" << title_.toStdString()
                      << "\" with the text \"" << text_.toStdString() << "\"";
    }
}

void BoxCloser::closeWhatIsOpen() {
    QWidget* open = QApplication::activeModalWidget();
    if (!open) {
        return;
    }
    // Counted before the comparison, so 1 means this is the first widget; a second box with the
    // same title and text is still a failure.
    ++opened_;
    auto* box = qobject_cast<QMessageBox*>(open);
    if (opened_ == 1 && box && box->windowTitle() == title_ && box->text() == text_) {
        if (inspect_) {
            // This timer's own slot is not run again while it runs, so a widget that opens
            // while the box is inspected (where a loop runs) is closed by another.
            QTimer further;
            QObject::connect(&further, &QTimer::timeout, [this, box] {
                QWidget* other = QApplication::activeModalWidget();
                // The inspected box is itself modal, so it is the active one until something opens
                // over it.
                if (other && other != box) {
                    ++opened_;
                    ADD_FAILURE() << "a further modal widget opened: " << describe(*other);
                    forceClosed(*other);
                }
            });
            further.start(0);
            inspect_(*box);
        }
        // A box without an OK button stays visible here, and so is reported and forced shut below.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        }
        if (!box->isVisible()) {
            return;
        }
        ADD_FAILURE() << "OK did not close the box";
    } else if (opened_ == 1) {
        ADD_FAILURE() << "expected a message box titled \"" << title_.toStdString()
                      << "\" with the text \"" << text_.toStdString() << "\", found "
                      << describe(*open);
    } else {
        ADD_FAILURE() << "a further modal widget opened: " << describe(*open);
    }
    forceClosed(*open);
}

} // namespace testsupport
