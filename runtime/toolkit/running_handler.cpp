// SPDX-License-Identifier: MIT
#include "runtime/toolkit/running_handler.h"

namespace rt::detail {
namespace {

// Not owned: it only points at the window given to the constructor.
QWidget* runningHandlerWindow = nullptr;

} // namespace

RunningHandler::RunningHandler(QWidget* window) { runningHandlerWindow = window; }

RunningHandler::~RunningHandler() { runningHandlerWindow = nullptr; }

// Null before the first handler; showBoxOnScreen then falls back to the active window.
QWidget* RunningHandler::window() { return runningHandlerWindow; }

} // namespace rt::detail
