// SPDX-License-Identifier: MIT
// The title bar a box draws itself where the toolkit would draw it with buttons the box
// must not offer.
#pragma once

#include <QFont>
#include <QObject>
#include <QRect>

class QWidget;

namespace rt::detail {

// Works around the toolkit's Wayland title bars (Qt 6.4 and 6.8), which offer minimise
// and maximise on every window whatever its flags, a box's too: minimising hides the box
// while its window stays blocked, maximising moves it away from its window. A box that
// would get such a bar asks for none (Qt::FramelessWindowHint, set by its maker before
// the box is first shown) and this bar is drawn at its top instead: its title, whole, in
// `font`, and a close button that closes the box as the toolkit's does. Dragging the bar
// moves the box; a double click does nothing. The bar is painted on the box itself, not a
// widget of its own, so that screen readers meet nothing more in the box than before.
class BoxTitleBar final : public QObject {
public:
    BoxTitleBar(QWidget& box, const QFont& font);
    ~BoxTitleBar() override;
    BoxTitleBar(const BoxTitleBar&) = delete;
    BoxTitleBar& operator=(const BoxTitleBar&) = delete;

    QRect bar() const;
    QRect title() const;
    QRect closeButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint();

    QWidget& box_;
    QFont font_;
    int height_;
    bool closePressed_ = false;
};

} // namespace rt::detail
