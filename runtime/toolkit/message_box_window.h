// SPDX-License-Identifier: MIT
// The toolkit's side of a message box: the modal window on the screen.
#pragma once

#include "runtime/toolkit/box_display.h"
#include "runtime/toolkit/box_keeper.h"
#include "runtime/toolkit/program_box.h"
#include "runtime/toolkit/title_width.h"

#include <QFont>

#include <optional>

namespace rt::detail {

// Shows `box` as a modal box of the window whose handler runs, wide enough for its
// whole title and offering screen readers its visible parts only; returns once the user
// has dismissed it.
void showBoxOnScreen(const BoxContent& box);

// A window's message box. A window makes it at its first box and shows it again for each
// later one, with that box's title, text and icon, sized and placed as a box made anew.
class BoxWindow final {
public:
    // `owner` is the window the box belongs to and is centred over; with none, the box
    // stands where the toolkit places a box of no window.
    explicit BoxWindow(QWidget* owner);

    // Returns once the user has dismissed the box.
    void show(const BoxContent& content);

    // The theme has changed, and with it maybe the title bars' font.
    void forgetTitleFont() { titleFont_.reset(); }

private:
    void makeRoomForTitle();
    void placeAsNew();

    ProgramBox box_;
    BoxKeeper keeper_;
    TitleWidths titleWidths_;
    // Asking the platform for its title-bar font resolves it against the installed fonts,
    // as much work as the rest of a box; it is asked again after a change of theme.
    std::optional<QFont> titleFont_;
};

} // namespace rt::detail
