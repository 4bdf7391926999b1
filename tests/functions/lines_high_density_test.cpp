// SPDX-License-Identifier: MIT
// The Lines command's drawing on a screen of two device pixels to a logical pixel: each
// line stays one logical pixel wide, so neighbouring lines stay apart. This program runs
// with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).
#include "runtime/palette.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QImage>

namespace {

using namespace testsupport;

using HighDensityLines = WindowTest;

TEST_F(HighDensityLines, AreOneLogicalPixelWideAndDistinct) {
    frmFunctions& window = startupWindow();
    QWidget& widget = rt::testing::windowOf(window);
    ASSERT_EQ(widget.devicePixelRatioF(), 2.0);
    const QImage before = widget.grab().toImage();
    const QColor background = before.pixelColor(4, 200);

    rt::testing::RandomValues random(std::vector<float>(172, 0.9f)); // palette entry 9, blue
    std::int16_t numlines = 172;
    rt::Bool drawn = rt::False;
    ASSERT_EQ(window.ColorLines(numlines, drawn), rt::success);

    const QImage screen = widget.grab().toImage();
    ASSERT_EQ(screen.size(), QSize(704, 274));
    const QColor blue(0, 0, 255);
    for (int i = 1; i <= 172; ++i) {
        SCOPED_TRACE(i);
        const int device = 2 * rt::pixelsFromTwips(10 + 30 * i);
        for (int y : {134, 200, 267}) {
            ASSERT_EQ(screen.pixelColor(device, y), blue);
            ASSERT_EQ(screen.pixelColor(device + 1, y), blue);
        }
        ASSERT_EQ(screen.pixelColor(device - 1, 200), background);
        ASSERT_EQ(screen.pixelColor(device + 2, 200), background);
        ASSERT_EQ(screen.pixelColor(device, 133), background);
        ASSERT_EQ(screen.pixelColor(device, 268), background);
    }
}

} // namespace
