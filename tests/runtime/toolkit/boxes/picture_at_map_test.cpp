// SPDX-License-Identifier: MIT
// On an X server of its own: a box is on the screen with its own pixels as its window is
// mapped, before the toolkit has handled a single event of the mapping.
#include "runtime/toolkit/boxes/program_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// What the X server shows in the window now, read back as the toolkit's 32-bit RGB.
QImage serverPixels(const QWidget& widget) {
    const auto window = static_cast<xcb_window_t>(widget.windowHandle()->winId());
    const QSize size = widget.size() * widget.devicePixelRatio();
    const xcb_get_image_cookie_t cookie = xcb_get_image(
        connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
        static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection(), cookie, nullptr), &std::free);
    if (!reply) {
        return {};
    }
    const QImage pixels(xcb_get_image_data(reply.get()), size.width(), size.height(),
                        QImage::Format_RGB32);
    return pixels.copy();
}

// The pixels of the server's picture that differ from what the toolkit paints.
int pixelsUnlikePainting(QWidget& widget) {
    const QImage shown = serverPixels(widget);
    const QImage painted = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != painted.size()) {
        return shown.width() * shown.height() + 1;
    }
    int unlike = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            unlike += (shown.pixel(x, y) & 0xFFFFFF) != (painted.pixel(x, y) & 0xFFFFFF);
        }
    }
    return unlike;
}

TEST(PictureAtMap, ABoxIsShownWithItsOwnPixelsAsItIsMappedEachTime) {
    rt::detail::ProgramBox box(nullptr);
    box.setText(QStringLiteral("Conversion of 12 lb gives 5.44 kg"));
    box.setStandardButtons(QMessageBox::Ok);
    // The first showing, a second as the program shows a kept box again (its window made
    // anew), one in other colours at the same size, one with another prompt of the same
    // size, and one with a longer prompt.
    struct Showing {
        const char* what;
        bool recoloured;
        const char* prompt; // the box's prompt from this showing on, if another
        bool sameSize;      // whether the box must keep its size for the case to hold
    };
    const Showing showings[] = {
        {"first", false, nullptr, false},
        {"again", false, nullptr, true},
        {"recoloured", true, nullptr, true},
        {"another prompt of the same size", false, "Conversion of 21 lb gives 4.54 kg", true},
        {"a longer prompt", false, "A prompt longer than the first, for a wider box", false},
    };
    QSize before;
    for (const Showing& showing : showings) {
        if (showing.recoloured) {
            QPalette palette = box.palette();
            palette.setColor(QPalette::Window, QColor(0x20, 0x60, 0xA0));
            box.setPalette(palette);
        }
        if (showing.prompt != nullptr) {
            box.setText(QString::fromLatin1(showing.prompt));
        }
        box.show(); // maps the window; no event is handled until the check is done
        if (showing.sameSize) {
            EXPECT_EQ(box.size(), before) << showing.what << ": the case needs the same size";
        }
        EXPECT_EQ(pixelsUnlikePainting(box), 0) << showing.what;
        before = box.size();
        box.hide();
        box.releaseWindow();
    }
}

// A display of the test's own: Xvfb, which writes its number once it takes clients.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY); // its notes on the displays tried
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number and the line's end may come in writes of their own.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty() && c == '\n') {
            display_ = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    PrivateXServer server;
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
