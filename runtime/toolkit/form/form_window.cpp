// SPDX-License-Identifier: MIT
#include "runtime/toolkit/form/form_window.h"

#include "runtime/running_handler.h"
#include "runtime/toolkit/boxes/window_boxes.h"
#include "runtime/toolkit/form/caption_measure.h"
#include "runtime/toolkit/form/form_button.h"
#include "runtime/toolkit/qt_text.h"
#include "runtime/toolkit/window_system.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace rt::detail {
namespace {

QColor toQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

QImage allocateSurface(QSize size) { return QImage(size, QImage::Format_ARGB32_Premultiplied); }

SurfaceAllocator surfaceAllocator = &allocateSurface;

} // namespace

SurfaceAllocator replaceSurfaceAllocator(SurfaceAllocator allocator) {
    return std::exchange(surfaceAllocator, allocator);
}

FormWindow::FormWindow(const FormLayout& layout)
    : clientTwips_(layout.clientWidth, layout.clientHeight) {
    setObjectName(fromUtf8(layout.name));
    setWindowTitle(toQString(layout.caption));
    resize(initialClientSize());
    // The surface is copied, never scaled, so growing the window need not repaint it.
    setAttribute(Qt::WA_StaticContents);
}

FormWindow::~FormWindow() = default;

QPushButton* FormWindow::addButton(const ButtonLayout& layout) {
    QPushButton* button = new FormButton(toQString(layout.caption), this);
    button->setObjectName(fromUtf8(layout.name));
    button->setAutoDefault(false);
    button->setDefault(false);
    buttonsByTabIndex_.emplace_back(layout.tabIndex, button);
    buttonTwips_.emplace_back(QRect(layout.left, layout.top, layout.width, layout.height), button);
    return button;
}

// The form's pixels at the scale its captions need in their fonts (caption_room.h): the
// client area and every button. A scale that has not changed leaves the form as it is,
// a size the user has given the window included.
void FormWindow::layOut() {
    std::vector<CaptionRoom> captions;
    for (const auto& [twips, button] : buttonTwips_) {
        captions.push_back(captionRoomOf(*button, twips));
    }
    const double scale = captionScale(captions);
    if (laidOut_ && scale == captionScale_) {
        return;
    }
    laidOut_ = true;
    captionScale_ = scale;
    for (const auto& [twips, button] : buttonTwips_) {
        button->setGeometry(pixelsFromTwips(twips.x(), scale), pixelsFromTwips(twips.y(), scale),
                            pixelsFromTwips(twips.width(), scale),
                            pixelsFromTwips(twips.height(), scale));
    }
    resize(initialClientSize());
}

QSize FormWindow::initialClientSize() const {
    return QSize(pixelsFromTwips(clientTwips_.width(), captionScale_),
                 pixelsFromTwips(clientTwips_.height(), captionScale_));
}

QPoint FormWindow::pointFromTwips(double x, double y) const {
    return QPoint(pixelsFromTwips(x, captionScale_), pixelsFromTwips(y, captionScale_));
}

void FormWindow::finishLoading() {
    layOut();
    std::stable_sort(buttonsByTabIndex_.begin(), buttonsByTabIndex_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < buttonsByTabIndex_.size(); ++i) {
        setTabOrder(buttonsByTabIndex_[i - 1].second, buttonsByTabIndex_[i].second);
    }
    if (!buttonsByTabIndex_.empty()) {
        buttonsByTabIndex_.front().second->setFocus();
    }
}

std::vector<QPushButton*> FormWindow::buttonsInTabOrder() const {
    std::vector<QPushButton*> buttons;
    for (const auto& [tabIndex, button] : buttonsByTabIndex_) {
        buttons.push_back(button);
    }
    return buttons;
}

QPushButton* FormWindow::button(std::string_view name) const {
    const QString wanted = fromUtf8(name);
    for (const auto& [tabIndex, button] : buttonsByTabIndex_) {
        if (button->objectName() == wanted) {
            return button;
        }
    }
    return nullptr;
}

bool FormWindow::drawLine(QPoint from, QPoint to, Colour colour) {
    if (!growSurface(size().expandedTo(initialClientSize()))) {
        return false;
    }
    if (!fillStraightLine(from, to, colour)) {
        QPainter painter(&surface_);
        // A one-pixel square-capped pen through pixel centres covers exactly the pixels
        // from `from` to `to`, one logical pixel wide at any device pixel ratio.
        painter.setPen(QPen(toQColor(colour), 1, Qt::SolidLine, Qt::SquareCap));
        const QPointF centre(0.5, 0.5);
        painter.drawLine(QPointF(from) + centre, QPointF(to) + centre);
    }
    update(QRect(from, to).normalized().adjusted(-1, -1, 1, 1));
    return true;
}

// A line down a column or rightwards along a row covers a rectangle of whole pixels, from
// `from` to `to` and one logical pixel wide, at a whole device pixel ratio: the same
// pixels as the pen above, set directly for a fraction of the work of a painter. The pen
// ends lines drawn the other way, and lines of no length, differently; those, and all
// other lines, are left to it (false).
bool FormWindow::fillStraightLine(QPoint from, QPoint to, Colour colour) {
    const qreal ratio = surface_.devicePixelRatio();
    const int scale = qRound(ratio);
    const bool down = from.x() == to.x() && from.y() < to.y();
    const bool rightwards = from.y() == to.y() && from.x() < to.x();
    if (!(down || rightwards) || scale < 1 || ratio != qreal(scale)) {
        return false;
    }
    const QRect line(from, to);
    const QRect covered =
        QRect(line.x() * scale, line.y() * scale, line.width() * scale, line.height() * scale) &
        surface_.rect();
    const QRgb opaque = toQColor(colour).rgb(); // premultiplied alike, being opaque
    // scanLine() checks for a shared copy on every call; the pixels are taken once.
    uchar* const pixels = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(pixels + y * stride);
        std::fill(row + covered.left(), row + covered.right() + 1, opaque);
    }
    return true;
}

WindowBoxes& FormWindow::boxes() {
    if (!boxes_) {
        boxes_ = std::make_unique<WindowBoxes>(this);
    }
    return *boxes_;
}

void FormWindow::clearDrawing() {
    if (!surface_.isNull()) {
        surface_ = QImage();
        update();
    }
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        restoreClientSizeShortByDecorations();
    }
    QWidget::changeEvent(event);
}

// A window whose handler's box is open is not closed: the box is modal over it. On X11
// the toolkit drops the window manager's close request for a window that a modal box
// blocks, but on Wayland it carries out the compositor's (xdg_toplevel.close) all the
// same, and the window, its box and the program go: open a box under sway and send
// `swaymsg '[app_id=invalid.kelvarin.Kelvarin] kill'`. Once the box is dismissed the
// window closes as usual.
//
// The window closes, and the program ends, once the toolkit is done with the window's
// last frame (after_last_frame.h).
void FormWindow::closeEvent(QCloseEvent* event) {
    if (RunningHandler::window()) {
        event->ignore();
        return;
    }
    if (!lastFrameDone_ && framesPacedByCallbacks() && windowHandle() != nullptr && isVisible()) {
        event->ignore();
        afterLastFrame_.start(*windowHandle(), [this] {
            lastFrameDone_ = true;
            close();
            lastFrameDone_ = false;
        });
        return;
    }
    QWidget::closeEvent(event);
}

bool FormWindow::event(QEvent* event) {
    if (event->type() == QEvent::ThemeChange && boxes_) {
        boxes_->themeChanged();
    }
    const bool handled = QWidget::event(event);
    // The captions may need other room in another font or style.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
        if (laidOut_) {
            layOut();
        }
        break;
    default:
        break;
    }
    return handled;
}

void FormWindow::paintEvent(QPaintEvent*) {
    if (!surface_.isNull()) {
        QPainter(this).drawImage(QPoint(0, 0), surface_);
    }
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    restoreClientSizeShortByDecorations();
    if (!surface_.isNull()) {
        // Kept as it is when it cannot grow; the next line drawn reports that.
        (void)growSurface(event->size());
    }
    QWidget::resizeEvent(event);
}

// Works around the toolkit (Qt 6.8) under a Wayland compositor that asks for client-side
// decorations through xdg-decoration (KWin 6 without a decoration plugin): the toolkit
// fits its title bar and borders inside the window's first size instead of around it, so
// that the client area comes out short by exactly the decoration's margins, and KWin's
// configure that activates the window repeats the short size the toolkit committed
// first, and wins over a size asked for just before it. The client area is given its
// size back as it comes out short and again once the window is active, a few times at
// most; any other size is the compositor's or the user's, and is kept. Where the window
// system draws the frame (X11, a compositor that draws title bars), a size short by its
// margins is the user's too. The size judged and given back is the toolkit's window's,
// which KWin's configure can set short again while the widget keeps the size given back.
void FormWindow::restoreClientSizeShortByDecorations() {
    constexpr int mostRestores = 3;
    QWindow* const window = windowHandle();
    if (clientSizeRestores_ >= mostRestores || window == nullptr) {
        return;
    }
    const QMargins margins = window->frameMargins();
    if (!toolkitDrawsTitleBars(QGuiApplication::platformName(), margins) ||
        window->size().grownBy(margins) != initialClientSize()) {
        return;
    }
    ++clientSizeRestores_;
    // After the toolkit has finished with the configure that set this size.
    QTimer::singleShot(0, this, [this] {
        if (QWindow* const shown = windowHandle()) {
            shown->resize(initialClientSize());
        }
    });
}

// The surface is made at the first line and only ever grows, so what was drawn survives
// the window being covered, shrunk and grown again. False when the pixels cannot be had
// (the toolkit then gives a null image); the surface stays as it was.
bool FormWindow::growSurface(QSize logicalSize) {
    const qreal ratio = devicePixelRatioF();
    const QSize wanted = (QSizeF(logicalSize) * ratio).toSize();
    if (!surface_.isNull() && surface_.width() >= wanted.width() &&
        surface_.height() >= wanted.height()) {
        return true;
    }
    QImage grown = surfaceAllocator(wanted.expandedTo(surface_.size()));
    if (grown.isNull()) {
        return false;
    }
    grown.setDevicePixelRatio(ratio);
    grown.fill(Qt::transparent);
    if (!surface_.isNull()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), surface_);
    }
    surface_ = std::move(grown);
    return true;
}

} // namespace rt::detail
