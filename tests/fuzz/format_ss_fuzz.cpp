// SPDX-License-Identifier: MIT
// FormatSS against groups built from the number's digits by arithmetic: the first
// three digits, "-", the next two, "-", the next four; fewer where the number has fewer
// digits, and nothing of the sign or of a tenth digit.
//
// Input: the number's 32 bits. FormatSS is a member of the window, so one window lives
// for the whole run, on the toolkit's offscreen platform.
#include "app/frmFunctions.h"
#include "app/project.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/testing.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<rt::testing::TestApplication> application;
std::unique_ptr<frmFunctions> window;

rt::Text reference(std::int32_t ssnum) {
    std::vector<int> digits; // most significant first
    for (std::int64_t rest = std::abs(std::int64_t{ssnum}); digits.empty() || rest != 0;
         rest /= 10) {
        digits.insert(digits.begin(), static_cast<int>(rest % 10));
    }
    const auto group = [&](std::size_t first, std::size_t count) {
        rt::Text text;
        for (std::size_t i = first; i < first + count && i < digits.size(); ++i) {
            text.push_back(static_cast<char16_t>(u'0' + digits[i]));
        }
        return text;
    };
    return group(0, 3) + u"-" + group(3, 2) + u"-" + group(5, 4);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application = std::make_unique<rt::testing::TestApplication>(kelvarinProject);
    window = std::make_unique<frmFunctions>();
    std::atexit([] {
        window.reset();
        application.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    std::int32_t ssnum = input.take<std::int32_t>();
    const std::int32_t before = ssnum;
    rt::Text formatted = u"left over";
    frmFunctionsInterface& self = *window;
    if (self.FormatSS(ssnum, formatted) != rt::success) {
        fuzzsupport::mismatch("FormatSS(" + std::to_string(before) + ") failed");
    }
    if (formatted != reference(before) || ssnum != before) {
        fuzzsupport::mismatch("FormatSS(" + std::to_string(before) + ") gave \"" +
                              fuzzsupport::ascii(formatted) + "\", expected \"" +
                              fuzzsupport::ascii(reference(before)) + "\"");
    }
    return 0;
}
