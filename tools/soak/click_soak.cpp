// SPDX-License-Identifier: MIT
// Clicks every button of the window ROUNDS times (default 2000), each box shown for real
// on the toolkit's offscreen platform and dismissed with its OK button, and prints the
// process's memory before and after: resident and proportional set size, and the bytes
// the allocator has handed out. A figure, not a verdict; the short runs under
// LeakSanitizer and valgrind are the tests.
//
//     click_soak [ROUNDS]
#include "app/frmFunctions.h"
#include "app/project.h"
#include "tests/support/testing.h"
#include "tests/support/testing_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr const char* buttons[] = {"cmdAverage", "cmdKg", "cmdLine", "cmdFormat"};
constexpr long boxesPerRound = 5; // Average shows two, every other button one

struct Memory {
    long rssKiB = 0;
    long pssKiB = 0;
    std::size_t heapBytes = 0;
};

Memory memoryNow() {
    Memory memory;
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    long kib = 0;
    std::string unit;
    while (rollup >> key) {
        if (key == "Rss:" || key == "Pss:") {
            rollup >> kib >> unit;
            (key == "Rss:" ? memory.rssKiB : memory.pssKiB) = kib;
        } else {
            rollup.ignore(1 << 10, '\n');
        }
    }
    memory.heapBytes = mallinfo2().uordblks;
    return memory;
}

void print(const char* when, const Memory& memory) {
    std::printf("%-28s RSS %7ld KiB   PSS %7ld KiB   heap in use %9zu bytes\n", when, memory.rssKiB,
                memory.pssKiB, memory.heapBytes);
}

// Presses OK on each message box as soon as its modal loop runs.
class BoxDismisser {
public:
    BoxDismisser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++dismissed_;
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start(0);
    }
    long dismissed() const { return dismissed_; }

private:
    QTimer timer_;
    long dismissed_ = 0;
};

// The offscreen platform says, for every box it shows, that it cannot pass on size
// hints; thousands of that line would bury the figures.
QtMessageHandler toolkitHandler = nullptr;

void dropSizeHintNotices(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints"))) {
        toolkitHandler(type, context, message);
    }
}

void clickEveryButton(const rt::Form& window) {
    for (const char* button : buttons) {
        rt::testing::click(window, button);
    }
}

} // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    toolkitHandler = qInstallMessageHandler(dropSizeHintNotices);
    const rt::testing::TestApplication application(kelvarinProject);
    rt::Form& window = kelvarinProject.loadStartupForm();
    window.show();
    if (!QTest::qWaitForWindowExposed(&rt::testing::windowOf(window))) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    BoxDismisser dismisser;

    // The first round fills the toolkit's caches (fonts, styles, the box's pixmaps).
    clickEveryButton(window);
    const Memory before = memoryNow();
    for (long round = 0; round < rounds; ++round) {
        clickEveryButton(window);
    }
    const Memory after = memoryNow();

    std::printf("%ld clicks on each of the 4 buttons, %ld boxes dismissed\n", rounds + 1,
                dismisser.dismissed());
    print("after the first round", before);
    print("after the last round", after);
    std::printf("heap change per round of 4 clicks: %+.1f bytes\n",
                rounds > 0 ? (static_cast<double>(after.heapBytes) -
                              static_cast<double>(before.heapBytes)) /
                                 static_cast<double>(rounds)
                           : 0.0);
    if (dismisser.dismissed() != boxesPerRound * (rounds + 1)) {
        std::fprintf(stderr, "expected %ld boxes\n", boxesPerRound * (rounds + 1));
        return 1;
    }
    return 0;
}
