// SPDX-License-Identifier: MIT
// The fonts the toolkit knows: the faces of the families the program's texts are shown in.
#pragma once

#include <QString>

namespace rt::detail {

// After the toolkit has started and before it first draws text (its font database is
// filled then, with every installed face): narrows the font configuration to the faces
// the toolkit can show the program's texts in, of the families it will show them in,
// found as the toolkit finds them, so that its database holds only those. The user's
// rules and settings stay in force, and where the narrowing cannot be done exactly every
// face stays. True where it narrowed.
bool keepOnlyTheFontsShown();

// Where the fonts the toolkit shows texts in have changed since the font set was last
// narrowed (the desktop's font, a kind of widget's, the theme's): every face comes back
// and the set is narrowed anew for them, and the toolkit reads the faces again. The
// platform's own fonts, which change only with the theme and cost a query of the font
// configuration each, are asked again only where `asked` says so.
enum class FontsAsked { TheApplicationsOnly, WithThePlatforms };
void followTheFontsShown(FontsAsked asked);

// Before the toolkit lays out or draws `text`: where a face kept lacks one of its
// characters, every face comes back for the rest of the run, as the toolkit would
// otherwise find the character in none or in another face than with every face.
void keepTheFacesFor(const QString& text);

} // namespace rt::detail
