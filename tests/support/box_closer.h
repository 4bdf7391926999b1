// SPDX-License-Identifier: MIT
// Closes the real message boxes a test opens. A box shown with exec() waits for a user,
// so something has to close it even when it is not the box the test expected; otherwise
// the test would hang instead of failing.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>

namespace testsupport {

class BoxCloser {
public:
    // While the closer lives, every modal widget that opens is closed as soon as the
    // message loop runs. The first should be a message box with `title` and `text`: it is
    // handed to `inspect` and then dismissed with its OK button. Anything else that
    // opens (while the box is inspected too), and the box not opening at all, fails the
    // test.
    BoxCloser(QString title, QString text, std::function<void(QMessageBox&)> inspect = {});
    ~BoxCloser();
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;

private:
    void closeWhatIsOpen();

    QString title_;
    QString text_;
    std::function<void(QMessageBox&)> inspect_;
    QTimer timer_;
    int opened_ = 0;
};

} // namespace testsupport
