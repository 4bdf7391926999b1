// SPDX-License-Identifier: MIT
#include "runtime/strings.h"

#include "runtime/errors.h"

namespace rt {

Text substring(const Text& text, std::int32_t start, const Tagged& length) {
    if (start < 1) {
        raise(ErrorNumber::InvalidArgument, "a substring starts at position 1 or later");
    }
    // npos makes substr take whatever is left, so a missing length needs no branch of its own.
    std::size_t count = Text::npos;
    if (length.type() != Tagged::Type::Missing) {
        // An Empty length counts as 0 and gives an empty text; a Single or String is refused, not
        // converted.
        const auto requested = length.integer();
        if (!requested) {
            raise(ErrorNumber::TypeMismatch, "a substring's length is an integer");
        }
        if (*requested < 0) {
            raise(ErrorNumber::InvalidArgument, "a substring's length is not negative");
        }
        count = static_cast<std::size_t>(*requested);
    }
    const auto offset = static_cast<std::size_t>(start) - 1;
    // substr throws for an offset beyond the size. For "abc", start 4 gives offset 3 and ends here
    // with an empty text.
    if (offset >= text.size()) {
        return {};
    }
    return text.substr(offset, count);
}

Text concat(TextView left, TextView right) {
    Text joined;
    joined.reserve(left.size() + right.size());
    return joined.append(left).append(right);
}

} // namespace rt
