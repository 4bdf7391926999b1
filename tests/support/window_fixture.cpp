// SPDX-License-Identifier: MIT
#include "tests/support/window_fixture.h"

#include "app/project.h"
#include "tests/support/testing_qt.h"

#include <QTest>

namespace testsupport {

// Resets the random sequence before each test and releases the default window after it, so that
// neither carries over to the next. The helpers load and expose the start-up window and check what
// a recorder collected.
void WindowTest::SetUp() { rt::testing::restartRandomSequence(); }

void WindowTest::TearDown() { frmFunctions::defaultInstance.release(); }

frmFunctions& WindowTest::startupWindow() {
    auto& window = static_cast<frmFunctions&>(kelvarinProject.loadStartupForm());
    window.show();
    // Non-fatal, because an ASSERT cannot return from a function that gives back a reference.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&rt::testing::windowOf(window)));
    return window;
}

std::vector<std::u16string> promptsOf(const rt::testing::MessageBoxRecorder& boxes) {
    std::vector<std::u16string> prompts;
    for (const rt::testing::ShownBox& box : boxes.boxes()) {
        prompts.push_back(box.prompt);
    }
    return prompts;
}

void expectOneErrorReport(const rt::testing::MessageBoxRecorder& boxes,
                          const std::u16string& naming) {
    // Fatal, so that front() is not reached on an empty list; it leaves this function only, and
    // the calling test goes on.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const rt::testing::ShownBox& report = boxes.boxes().front();
    EXPECT_TRUE(report.errorReport);
    EXPECT_EQ(report.title, u"Kelvarin");
    EXPECT_NE(report.prompt.find(naming), std::u16string::npos)
        << QString::fromStdU16String(report.prompt).toStdString();
}

} // namespace testsupport
