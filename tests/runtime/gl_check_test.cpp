// SPDX-License-Identifier: MIT
#include "runtime/toolkit/gl_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Checks that GDK_GL becomes "disable" only where it was not set, and that a value already there,
// even an empty one, stays as it was. The environment belongs to the whole process, so the test
// saves the variable first and puts it back after the last case.
constexpr const char* glVariable = "GDK_GL";

// Copies the value, since a later setenv may invalidate getenv's pointer, and keeps unset apart
// from empty.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

TEST(GlCheck, DisabledOnlyWhereTheUserSetNothing) {
    const std::optional<std::string> saved = variable(glVariable);
    struct Case {
        std::optional<std::string> before;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {std::nullopt, "disable"},
        {"always", "always"},
        {"gles", "gles"},
        {"", ""},
        {"disable", "disable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.value_or("(not set)"));
        setVariable(glVariable, c.before);
        rt::detail::keepGlOutOfTheTheme();
        EXPECT_EQ(variable(glVariable), c.after);
    }
    setVariable(glVariable, saved);
}

} // namespace
