// SPDX-License-Identifier: MIT
// Drawing on a form. Lines down a column or along a row are set on the drawing surface
// without a painter; every line must cover the very pixels that the painter's one-pixel
// square-capped pen covers, as it did when the pen drew them all. A surface that cannot
// be had is a failed call, never a line reported drawn.
#include "runtime/palette.h"
#include "runtime/twips.h"
#include "tests/support/testing_qt.h"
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

TEST_F(FormDrawing, ALineOnASurfaceThatCannotBeMadeOrGrownFails) {
    frmFunctions& window = startupWindow();
    {
        SCOPED_TRACE("the first line makes the surface");
        rt::testing::SurfaceAllocationFails noMemory;
        EXPECT_EQ(window.drawLine(0, 40, 1000, 40, 2000, 0), rt::failure);
        EXPECT_TRUE(rt::testing::surfaceOf(window).isNull());
    }
    SCOPED_TRACE("a larger window grows the surface");
    ASSERT_EQ(window.drawLine(0, 40, 1000, 40, 2000, 0), rt::success);
    const QImage before = rt::testing::surfaceOf(window);
    rt::testing::SurfaceAllocationFails noMemory;
    rt::testing::windowOf(window).resize(704, 274);
    EXPECT_EQ(window.drawLine(0, 6000, 1000, 6000, 2000, 0), rt::failure);
    EXPECT_EQ(rt::testing::surfaceOf(window), before); // what was drawn stays
}

TEST_F(FormDrawing, LinesOnASurfaceThatCannotBeMadeReportTheFailedCallNotNoErrors) {
    frmFunctions& window = startupWindow();
    rt::testing::SurfaceAllocationFails noMemory;
    rt::testing::MessageBoxRecorder boxes;
    ::testing::internal::CaptureStderr();
    rt::testing::click(window, "cmdLine");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kelvarin: Run-time error 5: Call failed: frmFunctions.drawLine returned -1\n");
    expectOneErrorReport(boxes, u"frmFunctions.drawLine returned -1");
}

} // namespace
