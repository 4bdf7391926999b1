// Text to and from the toolkit's strings.
#pragma once

#include "runtime/text.h"

#include <QString>

namespace rt::detail {

inline QString toQString(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline Text fromQString(const QString& text) { return text.toStdU16String(); }

} // namespace rt::detail
