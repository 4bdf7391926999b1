// SPDX-License-Identifier: MIT
// The main of the test programs that need the toolkit: Qt's offscreen platform unless
// the caller chose another, started with Kelvarin's own project settings.
#include "app/project.h"
#include "tests/support/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::optional<rt::testing::TestApplication> application;
    if (!GTEST_FLAG_GET(list_tests)) {
        application.emplace(kelvarinProject);
    }
    return RUN_ALL_TESTS();
}
