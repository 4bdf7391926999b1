// SPDX-License-Identifier: MIT
// Substring against a character-by-character copy: up to `length` characters from
// `start` (from 1), fewer at the text's end, none past it, the rest of the text when the
// length is left out; InvalidArgument for a start below 1 or a negative length and
// TypeMismatch for a length that is no integer.
//
// Input: the length's kind (one byte), the start and the length (32 bits each), then the
// text in UTF-16 code units.
#include "runtime/strings.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using fuzzsupport::AnyTagged;

struct Expected {
    std::optional<rt::ErrorNumber> error;
    rt::Text text;
};

Expected reference(const rt::Text& text, std::int32_t start, const AnyTagged& length) {
    if (start < 1) {
        return {rt::ErrorNumber::InvalidArgument, {}};
    }
    std::int64_t count = static_cast<std::int64_t>(text.size());
    if (!length.isMissing()) {
        const std::optional<std::int64_t> requested = length.integer();
        if (!requested) {
            return {rt::ErrorNumber::TypeMismatch, {}};
        }
        if (*requested < 0) {
            return {rt::ErrorNumber::InvalidArgument, {}};
        }
        count = *requested;
    }
    rt::Text copied;
    for (std::int64_t position = start; position < std::int64_t{start} + count; ++position) {
        if (position > static_cast<std::int64_t>(text.size())) {
            break;
        }
        copied.push_back(text[static_cast<std::size_t>(position - 1)]);
    }
    return {std::nullopt, copied};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const auto lengthKind = input.take<std::uint8_t>();
    const auto start = input.take<std::int32_t>();
    AnyTagged length(lengthKind, input.take<std::int32_t>());
    const rt::Text text = input.restAsText();

    const Expected expected = reference(text, start, length);
    rt::Text actual;
    const auto error =
        fuzzsupport::errorOf([&] { actual = rt::substring(text, start, length.tagged()); });
    if (error != expected.error || actual != expected.text) {
        fuzzsupport::mismatch("substring of " + std::to_string(text.size()) + " characters from " +
                              std::to_string(start) + ": \"" + fuzzsupport::ascii(actual) +
                              "\", expected \"" + fuzzsupport::ascii(expected.text) + "\"" +
                              (error != expected.error ? " (errors differ)" : ""));
    }
    return 0;
}
