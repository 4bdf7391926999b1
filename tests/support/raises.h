// SPDX-License-Identifier: MIT
// Asserting that a call raises a given run-time error.
#pragma once

#include "runtime/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Raised with `number`, and with `description` too when one is given.
template <class Call>
::testing::AssertionResult raises(rt::ErrorNumber number, Call&& call,
                                  const std::string& description = {}) {
    try {
        call();
    } catch (const rt::RuntimeError& error) {
        if (error.number() != number) {
            return ::testing::AssertionFailure()
                   << "raised error " << static_cast<int>(error.number()) << ": " << error.what();
        }
        if (!description.empty() && description != error.what()) {
            return ::testing::AssertionFailure() << "raised \"" << error.what() << '"';
        }
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no error raised";
}

} // namespace testsupport
