// SPDX-License-Identifier: MIT
// The toolkit's side of a message box: the modal window on the screen.
#pragma once

#include "runtime/toolkit/boxes/box_display.h"
#include "runtime/toolkit/boxes/title_width.h"

#include <QFont>
#include <QPointer>
#include <QStyle>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;
class QWidget;

namespace rt::detail {

// A window's message boxes. Each is made at its first showing and kept for the next
// showing of the same title, prompt and icon, which it then shows as it was, sized as
// before and placed as a box made anew: laying a box's prompt out as text is most of the
// work of showing it, and a box given another prompt lays it out anew. The boxes a window
// showed last are kept, as many as keptBoxes.
class WindowBoxes final {
public:
    static constexpr std::size_t keptBoxes = 8;

    // `owner` is the window the boxes belong to and are centred over; with none, a box
    // stands where the toolkit places a box of no window.
    explicit WindowBoxes(QWidget* owner);
    ~WindowBoxes();
    WindowBoxes(const WindowBoxes&) = delete;
    WindowBoxes& operator=(const WindowBoxes&) = delete;

    // Returns once the user has dismissed the box.
    void show(const BoxContent& content);

    // The theme has changed, and with it maybe the title bars' font and what the boxes
    // look like: the next box is made anew, and so are the others. (Not at once: a box
    // may be open.) So they are too once the application's style has changed.
    void themeChanged() { themeChanged_ = true; }

private:
    struct Kept;
    Kept& boxFor(const BoxContent& content);
    void makeRoomForTitle(QMessageBox& box);
    const QFont& titleFont();

    QWidget* owner_;
    // Asking the platform for its title-bar font resolves it against the installed fonts,
    // which is costly; it is asked again after a change of theme.
    std::optional<QFont> titleFont_;
    bool themeChanged_ = false;
    QPointer<QStyle> madeInStyle_; // the application's style when the kept boxes were made
    std::unique_ptr<QStyle> buttonRowStyle_;  // set on the kept boxes' rows, which go first
    std::vector<std::unique_ptr<Kept>> kept_; // the one shown last at the end
};

} // namespace rt::detail
