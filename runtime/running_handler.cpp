// SPDX-License-Identifier: MIT
#include "runtime/running_handler.h"

namespace rt::detail {
namespace {

FormWindow* runningHandlerWindow = nullptr;

} // namespace

RunningHandler::RunningHandler(FormWindow* window) { runningHandlerWindow = window; }

// Goes back to null, not to an earlier window, so instances must not nest: the inner one's end
// would clear the outer's record.
RunningHandler::~RunningHandler() { runningHandlerWindow = nullptr; }

FormWindow* RunningHandler::window() { return runningHandlerWindow; }

} // namespace rt::detail
