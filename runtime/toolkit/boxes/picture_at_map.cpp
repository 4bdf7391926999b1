// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/picture_at_map.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace rt::detail {
namespace {

// Null before the application exists or after it has gone, and on a platform other than X11.
// Callers take null to mean that there is nothing to do.
xcb_connection_t* x11Connection() {
    auto* application = qGuiApp;
    if (application == nullptr) {
        return nullptr;
    }
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A request whose error, if any, is dropped unseen: the picture only saves time, and the
// toolkit would print an error that reached it.
void quietly(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    // Pass only cookies of the _checked requests: the error of an unchecked one goes to the event
    // queue, where this cannot drop it. Nothing here waits for the server.
    xcb_discard_reply(connection, cookie.sequence);
}

// The depth of a window, and of its picture, that holds the toolkit's 32-bit RGB pixels.
constexpr std::uint8_t rgbDepth = 24;

// Whether an opaque window of the first screen takes the toolkit's 32-bit RGB pixels as
// they are: 24 bits deep, 32 bits a pixel, red, green and blue where the image has them,
// in this machine's byte order.
bool takesRgb32(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if (setup->image_byte_order !=
        (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) {
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (screen == nullptr || screen->root_depth != rgbDepth) {
        return false;
    }
    bool thirtyTwoBits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == rgbDepth) {
            // A scanline pad of 32 bits adds nothing to rows of four-byte pixels, so the image's
            // rows can be sent unchanged.
            thirtyTwoBits = format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
        }
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visual = xcb_depth_visuals_iterator(depths.data); visual.rem;
             xcb_visualtype_next(&visual)) {
            // The root window's visual stands for an opaque window's; its masks must match the
            // image's 0xRRGGBB layout.
            if (visual.data->visual_id == screen->root_visual) {
                return thirtyTwoBits && visual.data->red_mask == 0xFF0000 &&
                       visual.data->green_mask == 0xFF00 && visual.data->blue_mask == 0xFF;
            }
        }
    }
    return false;
}

// Sends the image to the pixmap in bands of rows, each within the server's largest request.
void upload(xcb_connection_t* connection, xcb_pixmap_t pixmap, const QImage& image) {
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    quietly(connection, xcb_create_gc_checked(connection, gc, pixmap, 0, nullptr));
    constexpr std::uint32_t requestHeaderBytes = 24;
    // The server's limit is counted in units of four bytes. With 65535 units it is 262140 bytes;
    // less the header, 262116 remain, which hold 163 rows of a picture 400 pixels wide (1600 bytes
    // a row). A height of 400 then goes in bands of 163, 163 and 74 rows.
    const std::uint32_t largestRequest = xcb_get_maximum_request_length(connection) * 4;
    const auto rowBytes = static_cast<std::uint32_t>(image.bytesPerLine());
    const int bandRows = static_cast<int>(
        std::max<std::uint32_t>(1, (largestRequest - requestHeaderBytes) / rowBytes));
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        quietly(connection, xcb_put_image_checked(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                                                  static_cast<std::uint16_t>(image.width()),
                                                  static_cast<std::uint16_t>(rows), 0,
                                                  static_cast<std::int16_t>(top), 0, rgbDepth,
                                                  rowBytes * static_cast<std::uint32_t>(rows),
                                                  image.constScanLine(top)));
    }
    quietly(connection, xcb_free_gc_checked(connection, gc));
}

} // namespace

PictureAtMap::~PictureAtMap() { forget(); }

void PictureAtMap::forget() {
    if (pixmap_ != 0) {
        if (xcb_connection_t* connection = x11Connection()) {
            // The server keeps the pixels for as long as a window still has them as its
            // background; only the id is given up here.
            quietly(connection, xcb_free_pixmap_checked(connection, pixmap_));
        }
    }
    pixmap_ = 0;
}

void PictureAtMap::give(QWidget& widget) {
    xcb_connection_t* connection = x11Connection();
    QWindow* window = widget.windowHandle();
    // A window with alpha is left out, since a background pixmap must have its window's depth and
    // this one has 24 bits.
    if (connection == nullptr || window == nullptr || window->format().hasAlpha() ||
        !takesRgb32(connection)) {
        return;
    }
    const qreal ratio = widget.devicePixelRatioF();
    // The picture is in device pixels: a widget of 300 by 120 at a ratio of 1.5 needs 450 by 180.
    // X11 holds a pixmap's sides in 16 bits, hence the limit below.
    const QSize pixels = (QSizeF(widget.size()) * ratio).toSize();
    if (pixels.isEmpty() || pixels.width() > 0xFFFF || pixels.height() > 0xFFFF) {
        return;
    }
    const auto windowId = static_cast<xcb_window_t>(window->winId());
    if (pixmap_ == 0 || size_ != widget.size() || ratio_ != ratio) {
        // The old pixmap is freed before its id is overwritten.
        forget();
        QImage image(pixels, QImage::Format_RGB32);
        // With the ratio set, the widget draws in its own units and still fills the whole image.
        image.setDevicePixelRatio(ratio);
        widget.render(&image);
        pixmap_ = xcb_generate_id(connection);
        size_ = widget.size();
        ratio_ = ratio;
        quietly(connection, xcb_create_pixmap_checked(connection, rgbDepth, pixmap_, windowId,
                                                      static_cast<std::uint16_t>(pixels.width()),
                                                      static_cast<std::uint16_t>(pixels.height())));
        upload(connection, pixmap_, image);
    }
    // Set at each call, even for a kept picture, since the window may have been made anew and have
    // no background yet.
    const std::uint32_t background = pixmap_;
    quietly(connection, xcb_change_window_attributes_checked(connection, windowId,
                                                             XCB_CW_BACK_PIXMAP, &background));
}

} // namespace rt::detail
