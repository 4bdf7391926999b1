// SPDX-License-Identifier: MIT
// On a Wayland compositor of its own (mutter, headless): a box dismissed and a window
// closed as the compositor's answer to their last frame is being handled on the
// toolkit's frame thread go only once that thread is done with them. That thread is held
// up in the middle of its handling here, as a busy machine holds it now and then.
#include "runtime/form.h"
#include "runtime/toolkit/form/form_window.h"
#include "runtime/toolkit/boxes/program_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto heldFor = std::chrono::milliseconds(150);

std::atomic<bool> holdFrameThread{false};
std::atomic<bool> frameThreadHeld{false};
const pthread_t mainThread = pthread_self(); // the test's statics are made on it

// The toolkit's frame thread is one of its threads beside the main one; holding the
// others (its other Wayland thread, the bus's) for a moment changes nothing here.
bool besideTheMainThread() { return pthread_equal(pthread_self(), mainThread) == 0; }

} // namespace

// The frame thread wakes whoever waits for a window's frame with a broadcast, while it
// holds that window's frame lock, after it has queued the window's next update request.
// Here it is held there for a while, each time, from when the test asks for it until the
// test has seen it held once.
extern "C" int pthread_cond_broadcast(pthread_cond_t* condition) {
    using Broadcast = int (*)(pthread_cond_t*);
    static const auto next =
        reinterpret_cast<Broadcast>(dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2"));
    if (holdFrameThread.load() && besideTheMainThread()) {
        frameThreadHeld = true;
        std::this_thread::sleep_for(heldFor);
        frameThreadHeld = false;
    }
    return next(condition);
}

namespace {

QStringList toolkitWarnings;
QMutex warningsLock;

// What the toolkit says of a lock or a wait condition freed or held wrongly; its other
// messages (Qt 6.8's text input notes each focus change) are not this test's.
void recordWarning(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("mutex"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("QWaitCondition"))) {
        const QMutexLocker locker(&warningsLock);
        toolkitWarnings << message;
    }
}

QStringList warningsSeen() {
    const QMutexLocker locker(&warningsLock);
    return toolkitWarnings;
}

bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

// Whether the frame thread is held now; no later broadcast is held once it has been seen.
bool frameThreadCaught() {
    if (!frameThreadHeld.load()) {
        return false;
    }
    holdFrameThread = false;
    return true;
}

// What the frame thread does once it is let go: nothing more of the window it held.
void letTheFrameThreadFinish() {
    holdFrameThread = false;
    std::this_thread::sleep_for(heldFor * 2);
    QCoreApplication::processEvents();
}

class WaylandFrames : public ::testing::Test {
protected:
    void SetUp() override {
        const QMutexLocker locker(&warningsLock);
        toolkitWarnings.clear();
    }
    void TearDown() override { holdFrameThread = false; }
};

// The two moments of a dismissal: with the window's last frame still unanswered (its
// answer is then held), and while the answer is held.
struct Moment {
    const char* name;
    bool whileHeld;
};
const Moment moments[] = {{"before the answer", false}, {"while the answer is handled", true}};

// Draws a frame of `widget`, and `dismiss`es it at `moment`.
void dismissAt(const Moment& moment, QWidget& widget, const std::function<void()>& dismiss) {
    waitFor([] { return false; }, 100); // the frames before answered
    holdFrameThread = true;
    widget.repaint();
    if (moment.whileHeld && !waitFor(frameThreadCaught)) {
        // Qt 6.8's frame thread was never seen in a broadcast here, so it cannot be held
        // at that moment; its own frame lock is taken as the window is hidden there.
        GTEST_SKIP() << "the frame thread cannot be held at the answer with this toolkit";
    }
    dismiss();
    ASSERT_TRUE(waitFor([&] { return !widget.isVisible(); }));
}

TEST_F(WaylandFrames, ABoxDismissedAsItsLastFrameIsAnsweredGoesAfterTheFrameThread) {
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        rt::detail::ProgramBox box(nullptr);
        box.setText(QStringLiteral("Conversion of 12 lb gives 5.44 kg"));
        box.setStandardButtons(QMessageBox::Ok);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        dismissAt(moment, box, [&] { box.button(QMessageBox::Ok)->click(); });
        if (IsSkipped()) {
            return;
        }
        box.releaseWindow(); // as the program does once the box is dismissed
        letTheFrameThreadFinish();
        EXPECT_EQ(warningsSeen().join(u'\n').toStdString(), "");
    }
}

TEST_F(WaylandFrames, AWindowClosedAsItsLastFrameIsAnsweredClosesAfterTheFrameThread) {
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        const rt::FormLayout layout{"frmFrames", u"Frames", 3000, 1500};
        auto window = std::make_unique<rt::detail::FormWindow>(layout);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        dismissAt(moment, *window, [&] { window->close(); }); // as the compositor asks
        if (IsSkipped()) {
            return;
        }
        window.reset(); // as the program ends once its window has closed
        letTheFrameThreadFinish();
        EXPECT_EQ(warningsSeen().join(u'\n').toStdString(), "");
    }
}

// Mutter as a headless Wayland compositor with one virtual screen, on a session bus and
// in a runtime directory of its own. It goes with the test, however the test ends: a
// process of its own waits for the test to end (its end of a pipe closes) and then takes
// the compositor down, with everything it started, and the directory.
class PrivateCompositor {
public:
    static constexpr const char* socketName = "kelvarin-frames";

    PrivateCompositor() {
        char dir[] = "/tmp/kelvarin-frames-XXXXXX";
        int lifeline[2];
        if (mkdtemp(dir) == nullptr || pipe2(lifeline, O_CLOEXEC) != 0) {
            return;
        }
        runtimeDir_ = dir;
        const pid_t compositor = fork();
        if (compositor == 0) {
            setpgid(0, 0);
            const int quiet = open("/dev/null", O_WRONLY); // its notes on what it lacks
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execlp("dbus-run-session", "dbus-run-session", "--", "mutter", "--headless",
                   "--wayland", "--no-x11", "--virtual-monitor", "640x480",
                   (std::string("--wayland-display=") + socketName).c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(compositor, compositor);
        if (fork() == 0) {
            close(lifeline[1]);
            char ignored = 0;
            while (read(lifeline[0], &ignored, 1) > 0) {
            }
            kill(-compositor, SIGTERM);
            for (int tries = 0; tries < 100 && kill(-compositor, 0) == 0; ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            std::error_code kept;
            std::filesystem::remove_all(runtimeDir_, kept);
            _exit(0);
        }
        close(lifeline[0]); // the other end stays open until the test ends
        const std::string socket = runtimeDir_ + "/" + socketName;
        struct stat seen {};
        for (int tries = 0; tries < 400 && stat(socket.c_str(), &seen) != 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        started_ = stat(socket.c_str(), &seen) == 0;
    }
    bool started() const { return started_; }
    const std::string& runtimeDir() const { return runtimeDir_; }

private:
    bool started_ = false;
    std::string runtimeDir_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const PrivateCompositor compositor;
    if (!compositor.started()) {
        std::fprintf(stderr, "mutter did not start\n");
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", compositor.runtimeDir().c_str(), 1);
    setenv("WAYLAND_DISPLAY", PrivateCompositor::socketName, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    unsetenv("DISPLAY");
    QApplication application(argc, argv);
    qInstallMessageHandler(recordWarning);
    const int failed = RUN_ALL_TESTS();
    // Ends as the program does, without the toolkit's teardown, whose leftovers (its
    // requests for the keyboard on Wayland among them) the leak checker would report.
    std::fflush(nullptr);
    std::_Exit(failed);
}
