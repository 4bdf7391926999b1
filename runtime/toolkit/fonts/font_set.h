// SPDX-License-Identifier: MIT
// The fonts the toolkit knows: the faces of the families the program's texts are shown in.
#pragma once

namespace rt::detail {

// After the toolkit has started and before it first draws text (its font database is
// filled then, with every installed face): narrows the font configuration to the faces
// the toolkit can show the program's texts in, of the families it will show them in,
// found as the toolkit finds them, so that its database holds only those. The user's
// rules and settings stay in force, and where the narrowing cannot be done exactly every
// face stays. True where it narrowed.
bool keepOnlyTheFontsShown();

} // namespace rt::detail
