// SPDX-License-Identifier: MIT
// The "Functions" window: four buttons, each running one of the window's own public
// functions on built-in sample values and showing the outcome in a message box.
//
// The functions are defined one command to a unit in functions/; the handlers call
// them through the window's interface, although caller and callee are one object.
#pragma once

#include "app/frmFunctionsInterface.h"
#include "runtime/default_instance.h"

class frmFunctions : public frmFunctionsInterface {
public:
    frmFunctions();

    // The program-wide default instance; the start-up window is this one.
    static rt::DefaultInstance<frmFunctions> defaultInstance;

private:
    void cmdAverage_Click();

public:
    rt::Status Kg(float& lbs, float& result) override;
    rt::Status NumAverage(float& inpt1, float& inpt2, float& result) override;

private:
    void cmdFormat_Click();
    void cmdKg_Click();
    void cmdLine_Click();

public:
    rt::Status ColorLines(std::int16_t& numlines, rt::Bool& result) override;
    rt::Status FormatSS(std::int32_t& ssnum, rt::Text& result) override;

private:
    static const rt::ButtonSettings<frmFunctions> buttons[];
    static const rt::FormSettings<frmFunctions> settings;
};
