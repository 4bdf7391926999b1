// SPDX-License-Identifier: MIT
// A form button's caption measured against its button, for the form's caption scale.
#pragma once

#include "runtime/caption_room.h"

class QPushButton;
class QRect;

namespace rt::detail {

// The caption's size in the button's font and the margins its style keeps around a
// label, against the button's place in twips.
CaptionRoom captionRoomOf(QPushButton& button, const QRect& twips);

} // namespace rt::detail
