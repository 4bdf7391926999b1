// SPDX-License-Identifier: MIT
// Text to and from the toolkit's strings.
#pragma once

#include "runtime/text.h"

#include <QString>

#include <string_view>

namespace rt::detail {

inline QString toQString(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline Text fromQString(const QString& text) { return text.toStdU16String(); }

// Names, versions and ids, which the program keeps as UTF-8.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace rt::detail
