// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/title_width.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace rt::detail {

QFont titleBarFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
}

int measureTitleWidth(const QString& title, const QFont& font) {
    const QFontMetrics metrics(font);
    constexpr int titleBarButtons = 4;
    // Multiplied before it is divided, so that the half survives: a height of 17 gives buttons of
    // 25, and the title gets 4 * 25 + 17 = 117 beside its text.
    const int buttonWidth = metrics.height() * 3 / 2;
    return metrics.horizontalAdvance(title) + titleBarButtons * buttonWidth + metrics.height();
}

} // namespace rt::detail
