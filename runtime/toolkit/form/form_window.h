// SPDX-License-Identifier: MIT
// The toolkit's side of a form: the top-level widget, its buttons and its drawing surface.
#pragma once

#include "runtime/form.h"
#include "runtime/toolkit/after_last_frame.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QPushButton;

namespace rt::detail {

class WindowBoxes;

// Makes the pixels of a drawing surface of `size` device pixels; a null image when they
// cannot be had. The one place where the surface is allocated, so that a failed
// allocation can be brought about without exhausting memory.
using SurfaceAllocator = QImage (*)(QSize size);

// Makes later surfaces with `allocator`; returns the allocator it replaces.
SurfaceAllocator replaceSurfaceAllocator(SurfaceAllocator allocator);

class FormWindow final : public QWidget {
public:
    explicit FormWindow(const FormLayout& layout);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    QPushButton* addButton(const ButtonLayout& layout);
    // Lays the form out (see layOut), chains the tab order by tab index and gives the
    // lowest the focus.
    void finishLoading();
    QPushButton* button(std::string_view name) const;
    // In tab order once loading has finished, in the order added until then.
    std::vector<QPushButton*> buttonsInTabOrder() const;

    // A point in twips from the client area's top left corner, in logical pixels at the
    // form's caption scale.
    QPoint pointFromTwips(double x, double y) const;

    void setDrawingColour(Colour colour) { drawingColour_ = colour; }
    Colour drawingColour() const { return drawingColour_; }
    // False, with nothing drawn, when the surface could not be made or grown.
    [[nodiscard]] bool drawLine(QPoint from, QPoint to, Colour colour);
    void clearDrawing();

    // What has been drawn, in device pixels; null while nothing has been.
    const QImage& surface() const { return surface_; }

    // The window's message boxes, made at its first box.
    WindowBoxes& boxes();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    QSize initialClientSize() const; // the client area's pixels at the caption scale
    void restoreClientSizeShortByDecorations();
    bool growSurface(QSize logicalSize);
    bool fillStraightLine(QPoint from, QPoint to, Colour colour);

    QSize clientTwips_;
    double captionScale_ = 1.0; // see caption_room.h
    bool laidOut_ = false;
    int clientSizeRestores_ = 0;
    std::vector<std::pair<std::int16_t, QPushButton*>> buttonsByTabIndex_;
    std::vector<std::pair<QRect, QPushButton*>> buttonTwips_;
    Colour drawingColour_ = 0; // black, the toolkit's usual pen
    QImage surface_;
    std::unique_ptr<WindowBoxes> boxes_;
    AfterLastFrame afterLastFrame_;
    bool lastFrameDone_ = false; // the close that follows the wait goes through
};

} // namespace rt::detail
