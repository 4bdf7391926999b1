// SPDX-License-Identifier: MIT
// The window's own interface: its four public functions, after the platform's form
// members. A call through it passes the arguments by reference and a result place,
// and returns a status code; the result place is read only after success.
#pragma once

#include "runtime/form.h"
#include "runtime/status.h"
#include "runtime/text.h"

#include <cstdint>

class frmFunctionsInterface : public rt::Form {
public:
    virtual rt::Status Kg(float& lbs, float& result) = 0;
    virtual rt::Status NumAverage(float& inpt1, float& inpt2, float& result) = 0;
    virtual rt::Status ColorLines(std::int16_t& numlines, rt::Bool& result) = 0;
    virtual rt::Status FormatSS(std::int32_t& ssnum, rt::Text& result) = 0;

protected:
    using rt::Form::Form;
};
