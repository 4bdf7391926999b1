// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/box_title_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace rt::detail {
namespace {

constexpr int barShade = 112;     // the bar: the window colour this much darker (percent)
constexpr int pressedShade = 125; // the close button while pressed
constexpr int edgeShade = 135;    // the line under the bar

} // namespace

// A line of the title's height with half a line of room above and below it.
BoxTitleBar::BoxTitleBar(QWidget& box, const QFont& font)
    : box_(box), font_(font), height_(QFontMetrics(font).height() * 2) {
    box_.setContentsMargins(0, height_, 0, 0); // the box's own parts stand below the bar
    box_.installEventFilter(this);
}

BoxTitleBar::~BoxTitleBar() {
    box_.removeEventFilter(this);
    box_.setContentsMargins(0, 0, 0, 0);
}

QRect BoxTitleBar::bar() const { return QRect(0, 0, box_.width(), height_); }

// Centred on the bar, clear of a button's width at either end.
QRect BoxTitleBar::title() const { return bar().adjusted(height_, 0, -height_, 0); }

QRect BoxTitleBar::closeButton() const {
    return QRect(box_.width() - height_, 0, height_, height_);
}

bool BoxTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &box_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Paint:
        paint(); // the box itself paints nothing, its parts stand below the bar
        return false;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !bar().contains(press->position().toPoint())) {
            return false;
        }
        if (closeButton().contains(press->position().toPoint())) {
            closePressed_ = true;
            box_.update(closeButton());
        } else if (QWindow* window = box_.windowHandle()) {
            window->startSystemMove();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton || !closePressed_) {
            return false;
        }
        closePressed_ = false;
        box_.update(closeButton());
        if (closeButton().contains(release->position().toPoint())) {
            box_.close(); // as the toolkit's close button does: the box gets its close event
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // A title bar's double click would maximise; a box has nothing to maximise.
        return bar().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    default:
        return false;
    }
}

void BoxTitleBar::paint() {
    QPainter painter(&box_);
    const QPalette& palette = box_.palette();
    const QColor window = palette.color(QPalette::Window);
    painter.fillRect(bar(), window.darker(barShade));
    painter.fillRect(QRect(0, height_ - 1, box_.width(), 1), window.darker(edgeShade));
    if (closePressed_) {
        painter.fillRect(closeButton(), window.darker(pressedShade));
    }
    painter.setPen(palette.color(QPalette::WindowText));
    painter.setFont(font_);
    painter.drawText(title(), Qt::AlignCenter | Qt::TextSingleLine, box_.windowTitle());
    // The close button's cross, a third of the bar high.
    const int arm = height_ / 6;
    const QPointF centre = QRectF(closeButton()).center();
    QPen cross(palette.color(QPalette::WindowText), 1.5);
    painter.setPen(cross);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

} // namespace rt::detail
