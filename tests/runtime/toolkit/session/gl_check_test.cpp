// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/gl_check.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using rt::testing::setVariable;
using rt::testing::variable;

// Checks that keepGlOutOfTheTheme turns an unset GDK_GL into "disable" and leaves a value already
// there alone, even an empty one. The test changes the real process environment, so it saves the
// variable first and restores it at the end.
constexpr const char* glVariable = "GDK_GL";

TEST(GlCheck, DisabledOnlyWhereTheUserSetNothing) {
    const std::optional<std::string> saved = variable(glVariable);
    struct Case {
        std::optional<std::string> before;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {std::nullopt, "disable"}, {"always", "always"}, {"gles", "gles"}, {"", ""},
        {"disable", "disable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.value_or("(not set)"));
        setVariable(glVariable, c.before);
        rt::detail::keepGlOutOfTheTheme();
        EXPECT_EQ(variable(glVariable), c.after);
    }
    // Still reached after a mismatch, because EXPECT_EQ records the failure without leaving the
    // test.
    setVariable(glVariable, saved);
}

} // namespace
