// SPDX-License-Identifier: MIT
// Text: a counted UTF-16 string, the run-time's only string type.
#pragma once

#include <string>
#include <string_view>

namespace rt {

using Text = std::u16string;
using TextView = std::u16string_view;

} // namespace rt
