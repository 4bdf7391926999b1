// SPDX-License-Identifier: MIT
// The session bus the toolkit may use: one that exists, never one started for the program.
#pragma once

namespace rt::detail {

// Before the toolkit starts: where the environment names no session bus and the
// standard per-user socket is not there either, tells the bus library in this process
// (and anything the process starts) that there is none, so that it does not start one.
void useOnlyAnExistingSessionBus();

} // namespace rt::detail
