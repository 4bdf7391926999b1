// SPDX-License-Identifier: MIT
// What the toolkit knows of the program: the name, version and desktop entry that the
// desktop and the package use, and the icon every window shows.
#include <QApplication>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(Project, IsKnownToTheToolkitByItsNameVersionAndDesktopEntry) {
    EXPECT_EQ(QApplication::applicationName(), "Kelvarin");
    EXPECT_EQ(QApplication::applicationVersion(), "1.00");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "invalid.kelvarin.Kelvarin");
}

TEST(Project, GivesWindowsItsIconDrawnForEachSize) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Pixels of the pixel maps: a scaled-down 32 x 32 image would not have them.
    const struct {
        int size;
        QPoint at;
        QColor colour;
    } pixels[] = {
        {16, {10, 4}, QColor(0x00, 0xFF, 0xFF)},  // title bar, cyan
        {16, {5, 4}, QColor(0x00, 0x00, 0x00)},   // outline, black
        {16, {6, 8}, QColor(0xFF, 0xFF, 0xFF)},   // window, white
        {16, {14, 10}, QColor(0x80, 0x80, 0x80)}, // shadow, grey
        {16, {0, 0}, QColor(0, 0, 0, 0)},         // transparent
        {32, {20, 5}, QColor(0x00, 0xFF, 0xFF)},  // title bar
        {32, {3, 20}, QColor(0x00, 0x00, 0x00)},  // outline
        {32, {10, 20}, QColor(0xFF, 0xFF, 0xFF)}, // window
        {32, {27, 15}, QColor(0x80, 0x80, 0x80)}, // shadow
        {32, {30, 30}, QColor(0, 0, 0, 0)},       // transparent
    };
    for (const auto& pixel : pixels) {
        SCOPED_TRACE(testing::Message()
                     << pixel.size << " at " << pixel.at.x() << "," << pixel.at.y());
        const QImage image = icon.pixmap(pixel.size, pixel.size).toImage();
        ASSERT_EQ(image.size(), QSize(pixel.size, pixel.size));
        const QColor actual = image.pixelColor(pixel.at);
        EXPECT_EQ(actual.alpha(), pixel.colour.alpha());
        if (pixel.colour.alpha() != 0) {
            EXPECT_EQ(actual.rgb(), pixel.colour.rgb());
        }
    }
}

} // namespace
