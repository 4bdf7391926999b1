// Lines down a column or along a row are set on the drawing surface without a painter;
// every line must cover the very pixels that the painter's one-pixel square-capped pen
// covers, as it did when the pen drew them all.
#include "runtime/palette.h"
#include "runtime/testing_qt.h"
#include "runtime/twips.h"
#include "tests/support/window_fixture.h"

#include <QPainter>

namespace {

using namespace testsupport;

struct LineCase {
    const char* name;
    float x1, y1, x2, y2; // twips
};

// What the painter draws for the same line on a surface of the same size and ratio.
QImage paintedByPen(const QImage& like, const LineCase& line, QColor colour) {
    QImage reference(like.size(), like.format());
    reference.setDevicePixelRatio(like.devicePixelRatio());
    reference.fill(Qt::transparent);
    QPainter painter(&reference);
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap));
    const QPointF centre(0.5, 0.5);
    painter.drawLine(QPointF(rt::pixelsFromTwips(line.x1), rt::pixelsFromTwips(line.y1)) + centre,
                     QPointF(rt::pixelsFromTwips(line.x2), rt::pixelsFromTwips(line.y2)) + centre);
    return reference;
}

using FormDrawing = WindowTest;

TEST_F(FormDrawing, StraightLinesCoverThePixelsThePenCovers) {
    const LineCase cases[] = {
        {"down a column", 40, 1000, 40, 2000},
        {"up a column", 40, 2000, 40, 1000},
        {"two pixels down", 40, 1000, 40, 1015},
        {"along a row", 150, 900, 4500, 900},
        {"two pixels along", 150, 900, 165, 900},
        {"along a row leftwards", 4500, 900, 150, 900},
        {"one pixel", 300, 300, 300, 300},
        {"past the right and bottom edges", 5100, 1500, 90000, 1500},
        {"from above the top edge", 600, -3000, 600, 450},
        {"wholly off to the left", -900, 100, -900, 1500},
        {"across", 0, 0, 5000, 2000},
    };
    frmFunctions& window = startupWindow();
    const QColor colour = QColor(Qt::blue);
    for (const LineCase& line : cases) {
        SCOPED_TRACE(line.name);
        window.clearDrawing();
        window.drawLine(0, line.x1, line.y1, line.x2, line.y2, rt::paletteColour(9));
        const QImage& surface = rt::testing::surfaceOf(window);
        ASSERT_FALSE(surface.isNull());
        EXPECT_EQ(surface, paintedByPen(surface, line, colour));
    }
}

} // namespace
