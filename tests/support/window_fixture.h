// SPDX-License-Identifier: MIT
// A fixture for tests of the window: a fresh random sequence and no default instance
// before each test, as in a process just started.
#pragma once

#include "app/frmFunctions.h"
#include "tests/support/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up window, as start-up loads and shows it.
    static frmFunctions& startupWindow();
};

std::vector<std::u16string> promptsOf(const rt::testing::MessageBoxRecorder& boxes);

// The one box a failing command shows: the engine's report of its run-time error.
void expectOneErrorReport(const rt::testing::MessageBoxRecorder& boxes,
                          const std::u16string& naming);

} // namespace testsupport
