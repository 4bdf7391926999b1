// SPDX-License-Identifier: MIT
#include "runtime/toolkit/form/caption_measure.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace rt::detail {

CaptionRoom captionRoomOf(QPushButton& button, const QRect& twips) {
    // The style may set the button's font as it polishes it.
    button.ensurePolished();
    const QSize caption = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // The room the style keeps around a label as it draws one: its frame, outside the rect
    // it draws the label in, and its button margin inside that rect. Not the size the
    // style prefers for a button (sizeFromContents), which also holds padding that is no
    // part of the drawing: Fusion prefers 6 pixels more of width from Qt 6.11 on, and
    // draws the same button as before.
    option.rect = QRect(QPoint(0, 0), caption + QSize(1000, 1000));
    const QRect label =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    const QSize frame = option.rect.size() - label.size();
    return {twips.width(),           twips.height(),          caption.width(),
            caption.height(),        frame.width() + margin, frame.height() + margin};
}

} // namespace rt::detail
