// SPDX-License-Identifier: MIT
// Environment variables read and set as the tests' cases need them: unset is nullopt.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace rt::testing {

inline std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

inline void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

} // namespace rt::testing
