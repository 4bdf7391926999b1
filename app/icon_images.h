// SPDX-License-Identifier: MIT
// Kelvarin's icon as built into the program: its images from packaging/icons, one a size.
#pragma once

#include "runtime/startup.h"

#include <span>

extern const std::span<const rt::IconImage> kelvarinIconImages;
