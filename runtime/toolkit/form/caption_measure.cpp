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
    // What the style adds around a label, asked for a label larger than any least size a
    // style sets for a button (Fusion's 80 pixels of width, the Windows style's 23 of
    // height): those are what a style prefers, not room that a caption needs.
    const QSize beyondLeastSizes = caption + QSize(1000, 1000);
    const QSize margins = button.style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                                           beyondLeastSizes, &button) -
                          beyondLeastSizes;
    return {twips.width(),    twips.height(),  caption.width(),
            caption.height(), margins.width(), margins.height()};
}

} // namespace rt::detail
