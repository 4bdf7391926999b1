// SPDX-License-Identifier: MIT
#include "runtime/toolkit/window_system.h"

#include <QGuiApplication>
#include <QLatin1String>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace rt::detail {
namespace {

// A prefix match, because Qt's Wayland plugins go by more than one name, such as "wayland" and
// "wayland-egl".
bool onWayland(const QString& platform) { return platform.startsWith(QLatin1String("wayland")); }

} // namespace

bool framesPacedByCallbacks() { return onWayland(QGuiApplication::platformName()); }

bool toolkitDrawsTitleBars(const QString& platform, const QMargins& shownWindowFrame) {
    return onWayland(platform) && shownWindowFrame.top() > 0;
}

bool toolkitDrawsTitleBarsOf(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    // A null window, one with no native window yet, or a hidden one answers false: the frame
    // margins tell who draws the bar only while the window is shown.
    return handle && handle->isVisible() &&
           toolkitDrawsTitleBars(QGuiApplication::platformName(), handle->frameMargins());
}

} // namespace rt::detail
