// SPDX-License-Identifier: MIT
// The running program's project settings and its toolkit, inside the run-time.
#pragma once

#include "runtime/startup.h"

#include <memory>

class QApplication;

namespace rt::detail {

const ProjectSettings& project();

// Starts the toolkit for `settings`, handing it the command's name and nothing else.
std::unique_ptr<QApplication> startToolkit(const ProjectSettings& settings);

} // namespace rt::detail
