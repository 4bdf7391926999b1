// SPDX-License-Identifier: MIT
// A top-level widget's own pixels on the screen the moment its X11 window is mapped.
#pragma once

#include <QSize>

#include <cstdint>

class QWidget;

namespace rt::detail {

// Works around the toolkit's X11 platform: it makes a window with no background and
// paints it only once it has handled the server's Expose, and before that the events of
// the mapping, each with a round trip of its own, so that for a moment after a window is
// mapped the screen shows what was beneath it. A widget given a PictureAtMap just before
// it is mapped gets, as its window's background, a picture of itself, which the server
// draws as it maps the window; the toolkit's own painting then covers it with the same
// pixels. The picture is kept on the server for the next showing of the same size and
// pixel ratio, until the widget's owner says that what it shows has changed. Elsewhere
// than on X11, and where the server's pixels are not laid out as the toolkit's images,
// nothing is done.
class PictureAtMap final {
public:
    PictureAtMap() = default;
    ~PictureAtMap();
    PictureAtMap(const PictureAtMap&) = delete;
    PictureAtMap& operator=(const PictureAtMap&) = delete;

    // Call after the widget's window has been made and before it is mapped.
    void give(QWidget& widget);
    // The widget will look otherwise: the next showing takes a new picture.
    void forget();

private:
    std::uint32_t pixmap_ = 0;
    QSize size_; // the widget's size, device-independent
    qreal ratio_ = 0;
};

} // namespace rt::detail
