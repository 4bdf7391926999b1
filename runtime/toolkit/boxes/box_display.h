// SPDX-License-Identifier: MIT
// The one place where message boxes are shown: the program's boxes and the engine's
// reports of run-time errors alike go through it.
#pragma once

#include "runtime/text.h"

namespace rt::detail {

struct BoxContent {
    Text title;
    Text prompt;
    bool errorReport; // the engine's report of a run-time error
};

// Shows `box` and returns once the user has dismissed it.
using BoxDisplay = void (*)(const BoxContent& box);

// Shows later boxes with `display`; returns the display it replaces. The program keeps
// the modal box on the screen; the tests put a recorder in its place.
BoxDisplay replaceBoxDisplay(BoxDisplay display);

} // namespace rt::detail
