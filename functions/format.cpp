// SPDX-License-Identifier: MIT
// The Format command: a number laid out in the 3-2-4 grouping of a social-security
// number. The grouping cuts the number's text by character positions; it does no
// arithmetic on the digits, pads nothing and checks nothing.

#include "app/frmFunctions.h"
#include "runtime/errors.h"
#include "runtime/message_box.h"
#include "runtime/number_text.h"
#include "runtime/strings.h"

namespace {

constexpr std::int32_t sampleNumber = 123456789;

struct Group {
    std::int32_t start; // position 1 is the sign, which never reaches the result
    std::int16_t length;
};

constexpr Group firstGroup{2, 3};
constexpr Group secondGroup{5, 2};
constexpr Group thirdGroup{7, 4};
constexpr char16_t separator[] = u"-";

rt::Text cut(const rt::Text& text, Group group) {
    return rt::substring(text, group.start, rt::Tagged(group.length));
}

} // namespace

rt::Status frmFunctions::FormatSS(std::int32_t& ssnum, rt::Text& result) {
    result.clear();
    rt::Text formatSS = rt::numberToText(rt::Tagged::reference(ssnum));
    const rt::Text first = cut(formatSS, firstGroup);
    const rt::Text second = cut(formatSS, secondGroup);
    const rt::Text third = cut(formatSS, thirdGroup);
    formatSS =
        rt::concat(rt::concat(rt::concat(rt::concat(first, separator), second), separator), third);
    result = formatSS;
    return rt::success;
}

void frmFunctions::cmdFormat_Click() {
    frmFunctionsInterface& self = *this;
    std::int32_t ssnum = sampleNumber;
    rt::Text formatted;
    rt::checkCall(self.FormatSS(ssnum, formatted), *this, "FormatSS");
    rt::messageBox(formatted);
}
