// SPDX-License-Identifier: MIT
// The faces of a family the toolkit can choose for the fonts the program shows in it.
#pragma once

#include <QFont>
#include <QList>

#include <fontconfig/fontconfig.h>

#include <vector>

namespace rt::detail {

// Of `faces`, the faces of one family, those the toolkit can draw `fonts` in: the upright
// ones, where every font is upright and each group of faces the toolkit chooses among
// holds an upright face. All of `faces` where that cannot be told for certain.
std::vector<FcPattern*> facesTheToolkitCanChoose(const std::vector<FcPattern*>& faces,
                                                 const QList<QFont>& fonts);

} // namespace rt::detail
