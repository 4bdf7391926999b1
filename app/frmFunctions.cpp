// SPDX-License-Identifier: MIT
#include "app/frmFunctions.h"

// The window's settings, in twips. The buttons are created in the order listed; the tab
// order follows the tab index instead, "Average" first.
constexpr rt::ButtonSettings<frmFunctions> frmFunctions::buttons[]{
    // number, name, caption, left, top, width, height, tab index; click handler
    {{1, "cmdFormat", u"Format", 4080, 240, 1095, 495, 3}, &frmFunctions::cmdFormat_Click},
    {{2, "cmdLine", u"Lines", 2760, 240, 1095, 495, 2}, &frmFunctions::cmdLine_Click},
    {{3, "cmdKg", u"Kilograms", 1440, 240, 1095, 495, 1}, &frmFunctions::cmdKg_Click},
    {{4, "cmdAverage", u"Average", 120, 240, 1095, 495, 0}, &frmFunctions::cmdAverage_Click},
};

constexpr rt::FormSettings<frmFunctions> frmFunctions::settings{
    .form = {.name = "frmFunctions",
             .caption = u"Functions",
             .clientWidth = 5280,
             .clientHeight = 2055},
    .buttons = buttons,
};

rt::DefaultInstance<frmFunctions> frmFunctions::defaultInstance;

frmFunctions::frmFunctions() : frmFunctionsInterface(*this, settings) {}
