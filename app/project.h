// SPDX-License-Identifier: MIT
// Kelvarin's project settings: its title, command, version, id, icon and start-up window.
#pragma once

#include "runtime/startup.h"

extern const rt::ProjectSettings kelvarinProject;
