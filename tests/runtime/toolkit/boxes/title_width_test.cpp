// SPDX-License-Identifier: MIT
// The room a box keeps for its title is measured once for each title and font.
#include "runtime/toolkit/boxes/title_width.h"

#include <QFont>
#include <QString>

#include <gtest/gtest.h>

namespace {

int measurements = 0;

int countedMeasure(const QString& title, const QFont& font) {
    ++measurements;
    return rt::detail::measureTitleWidth(title, font);
}

TEST(TitleWidths, MeasuresEachTitleOnceInAFontAndAnewInAnother) {
    const QFont bold = rt::detail::titleBarFont();
    QFont larger = bold;
    larger.setPointSizeF(bold.pointSizeF() * 2);
    const struct {
        const char* name;
        QString title;
        const QFont& font;
        int measuredBefore; // how many measurements were made before this one is asked for
        bool measuresNow;
    } asked[] = {
        {"a first title", "Kelvarin", bold, 0, true},
        {"the same title again", "Kelvarin", bold, 1, false},
        {"another title", "Another title", bold, 1, true},
        {"the first title once more", "Kelvarin", bold, 2, false},
        {"the first title in another font", "Kelvarin", larger, 2, true},
        {"that again", "Kelvarin", larger, 3, false},
    };
    rt::detail::TitleWidths widths(&countedMeasure);
    measurements = 0;
    for (const auto& a : asked) {
        SCOPED_TRACE(a.name);
        ASSERT_EQ(measurements, a.measuredBefore);
        EXPECT_EQ(widths.widthFor(a.title, a.font), rt::detail::measureTitleWidth(a.title, a.font));
        EXPECT_EQ(measurements, a.measuredBefore + (a.measuresNow ? 1 : 0));
    }
}

} // namespace
