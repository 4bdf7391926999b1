// SPDX-License-Identifier: MIT
// The narrowed font set through the run: narrowed at start, narrowed anew as the fonts
// shown change, and whole from the first text that needs a face left out.
#pragma once

#include <QString>

namespace rt::detail {

// After the toolkit has started and before it first draws text (it reads the installed
// faces then): narrows the font configuration to the faces of the fonts the toolkit shows
// the program's texts in (keepOnlyTheFacesShowing). True where it narrowed.
bool keepOnlyTheFontsShown();

// Where the fonts the toolkit shows texts in have changed since the font set was last
// narrowed (the desktop's font, a kind of widget's, the theme's): every face comes back
// and the set is narrowed anew for them, and the toolkit reads the faces again. The
// platform's own fonts, which change only with the theme and cost a query of the font
// configuration each, are asked again only where `asked` says so.
enum class FontsAsked { TheApplicationsOnly, WithThePlatforms };
void followTheFontsShown(FontsAsked asked);

// Before the toolkit lays out or draws `text`: where a face kept lacks one of its
// characters, every face comes back for the rest of the run, and the toolkit reads the
// faces again, as it would otherwise find the character in none or in another face than
// with every face.
void keepTheFacesFor(const QString& text);

} // namespace rt::detail
