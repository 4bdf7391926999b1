// SPDX-License-Identifier: MIT
// The fonts the toolkit knows: the faces of the families the program's texts are shown in.
#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace rt::detail {

// The fonts the toolkit draws the window, its buttons and the boxes in. The application's
// and those it sets for the kinds of widget the program shows are quickly read; the
// platform's general font and the title font the boxes are measured in (in bold, a weight
// of the same upright faces) the toolkit asks the font configuration for anew each time,
// and they change only with the theme.
QList<QFont> applicationFonts();
QList<QFont> platformFonts();

// Narrows the font configuration to the faces the toolkit can show texts in `fonts` in,
// of the families it will show them in, found as it finds them, so that its font
// database holds only those once it reads the faces. The user's rules and settings stay
// in force, and where the narrowing cannot be done exactly every face stays. True where
// it narrowed.
bool keepOnlyTheFacesShowing(const QList<QFont>& fonts);

// The configuration as the toolkit would load it, with every face.
void restoreEveryFace();

// Whether every face of the narrowed configuration has a glyph for each character of
// `text` the toolkit looks one up for: then the toolkit draws the text in the face it
// draws Latin in, as it would with every face. (Each face shown has the Latin letters,
// digits and signs, or the set would not have been narrowed.)
bool everyFaceKeptHas(const QString& text);

} // namespace rt::detail
