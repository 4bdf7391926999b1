// SPDX-License-Identifier: MIT
// The family the toolkit draws a font in when no installed face carries its family.
#pragma once

#include "runtime/toolkit/fonts/face_index.h"

#include <QByteArray>
#include <QFont>
#include <QString>

namespace rt::detail {

// The family the toolkit falls back to for a family that no face carries: the first
// family name of the first face the configuration sorts for the toolkit's pattern.
QByteArray firstFallback(const QFont& font, const FacesByFamily& byFamily);

// The family the toolkit draws `font` in when no installed face carries its family: the
// first of the fallbacks the configuration sorts for it, found by scoring only the faces
// that can come first where that gives the same answer. Empty where none is found.
QString fallbackFamily(const QFont& font);

} // namespace rt::detail
