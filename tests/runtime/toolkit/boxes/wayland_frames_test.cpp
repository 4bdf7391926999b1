// SPDX-License-Identifier: MIT
// On a Wayland compositor of its own (mutter, headless): a box dismissed and a window
// closed as the compositor's answer to their last frame is being handled on the
// toolkit's frame thread go only once that thread is done with them. The test holds that
// thread in the middle of its handling, so that the moment is there on every run, until
// the main thread has gone as far as it can: it waits for the window's frame lock, or it
// has done away with the window.
#include "runtime/form.h"
#include "runtime/toolkit/boxes/program_box.h"
#include "runtime/toolkit/form/form_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMutex>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The longest any wait here lasts: only a fault (a frame never answered, a window never
// gone) meets it.
constexpr int ceilingMilliseconds = 10000;

const pthread_t mainThread = pthread_self(); // the test's statics are made on it
// Where the kernel tells what call the main thread is in: its number and arguments, or
// "running".
const std::string callOfTheMainThread =
    "/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/syscall";

std::atomic<bool> holdAnswers{false}; // the frame thread is held at the answers from now on
std::atomic<bool> letGo{false};       // the test is done with what the held thread holds
std::atomic<bool> answerHeld{false};
std::atomic<int> answersSeen{0}; // answers handled on the frame thread, held or not

bool besideTheMainThread() { return pthread_equal(pthread_self(), mainThread) == 0; }

// Whether this thread is handling the compositor's answer to a window's frame: the
// toolkit's frame callback is on its stack.
bool answeringAFrame() {
    void* frames[16];
    const int depth = backtrace(frames, 16);
    for (int i = 0; i < depth; ++i) {
        Dl_info symbol{};
        if (dladdr(frames[i], &symbol) != 0 && symbol.dli_sname != nullptr &&
            std::strstr(symbol.dli_sname, "QWaylandWindow19handleFrameCallback") != nullptr) {
            return true;
        }
    }
    return false;
}

// Whether the main thread waits for a lock (a futex): the held thread's, as the program
// asks for the window's frame lock.
bool mainThreadWaitsForALock() {
    const int file = open(callOfTheMainThread.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    char call[32] = {};
    const ssize_t length = read(file, call, sizeof call - 1);
    close(file);
    return length > 0 && std::strtol(call, nullptr, 10) == SYS_futex;
}

// Until `done` or the ceiling, without the toolkit (this may run on any thread).
void pollUntil(const std::function<bool()>& done) {
    const auto ceiling =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ceilingMilliseconds);
    while (!done() && std::chrono::steady_clock::now() < ceiling) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

// The frame thread wakes whoever waits for a window's frame with a broadcast, while it
// holds that window's frame lock, after it has queued the window's next update request.
// Here it is held there, while the test asks for it, until the main thread has gone as far
// as it can without it.
extern "C" int pthread_cond_broadcast(pthread_cond_t* condition) {
    using Broadcast = int (*)(pthread_cond_t*);
    static const auto next =
        reinterpret_cast<Broadcast>(dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2"));
    if (besideTheMainThread() && answeringAFrame()) {
        ++answersSeen;
        if (holdAnswers.load()) {
            answerHeld = true;
            pollUntil([] { return letGo.load() || mainThreadWaitsForALock(); });
            answerHeld = false;
        }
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

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ceilingMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

// Sees a window's update requests.
class UpdateRequests final : public QObject {
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            ++delivered;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Waits until the compositor has answered `window`'s last frame and the frame thread is
// done with the answer: the toolkit delivers an update request only once no frame is in
// flight, and asking for one takes the window's frame lock, which the frame thread holds
// while it handles an answer.
bool lastFrameAnswered(QWindow& window) {
    UpdateRequests requests;
    window.installEventFilter(&requests);
    window.requestUpdate();
    const bool answered = waitFor([&] { return requests.delivered > 0; });
    window.removeEventFilter(&requests);
    window.requestUpdate();
    return answered;
}

class WaylandFrames : public ::testing::Test {
protected:
    void SetUp() override {
        const QMutexLocker locker(&warningsLock);
        toolkitWarnings.clear();
    }
    void TearDown() override { letTheFrameThreadGo(); }

    // What the frame thread does once it is let go: nothing more of the window it held.
    static void letTheFrameThreadGo() {
        holdAnswers = false;
        letGo = true;
        pollUntil([] { return !answerHeld.load(); });
        letGo = false;
        QCoreApplication::processEvents();
    }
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
    QWindow& window = *widget.windowHandle();
    const int answers = answersSeen.load();
    widget.repaint();
    ASSERT_TRUE(lastFrameAnswered(window)) << "the frame drawn was never answered";
    if (answersSeen.load() == answers) {
        // A toolkit whose frame thread wakes no one by a broadcast as it handles the answer
        // has no such moment to hold it at.
        GTEST_SKIP() << "the frame thread cannot be held at the answer with this toolkit";
    }
    holdAnswers = true;
    widget.repaint();
    if (moment.whileHeld) {
        ASSERT_TRUE(waitFor([] { return answerHeld.load(); })) << "the answer was never held";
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
        letTheFrameThreadGo();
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
        letTheFrameThreadGo();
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
