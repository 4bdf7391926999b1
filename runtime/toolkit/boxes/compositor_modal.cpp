// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/compositor_modal.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <gtk_shell_client.h> // made from gtk_shell.xml
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rt::detail {
namespace {

constexpr std::uint32_t gtkShellVersion = 4; // the first with gtk_surface1.release

struct Offered {
    std::uint32_t gtkShell = 0; // its global's name, 0 where not offered
    std::uint32_t gtkShellVersion = 0;
    bool dialogs = false; // xdg_wm_dialog_v1
};

void global(void* data, wl_registry*, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& offered = *static_cast<Offered*>(data);
    if (std::strcmp(interface, gtk_shell1_interface.name) == 0) {
        offered.gtkShell = name;
        offered.gtkShellVersion = std::min(version, gtkShellVersion);
    } else if (std::strcmp(interface, "xdg_wm_dialog_v1") == 0) {
        offered.dialogs = true;
    }
}

void globalRemoved(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener registryListener = {global, globalRemoved};

// The compositor's gtk_shell1, bound once, on the toolkit's connection; null where the
// box is not to be named modal through it. The globals are read on a queue of this
// function's own, so that the toolkit's events are not dispatched here; the shell's
// events go to the toolkit's queue after, where nothing listens for them.
gtk_shell1* gtkShell() {
    static gtk_shell1* const shell = []() -> gtk_shell1* {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            return nullptr;
        }
        auto* display = static_cast<wl_display*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(
                QByteArrayLiteral("wl_display")));
        if (display == nullptr) {
            return nullptr;
        }
        wl_event_queue* queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        Offered offered;
        wl_registry_add_listener(registry, &registryListener, &offered);
        wl_display_roundtrip_queue(display, queue);
        const bool toolkitSpeaksDialogs = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
        gtk_shell1* bound = nullptr;
        if (offered.gtkShell != 0 && !(offered.dialogs && toolkitSpeaksDialogs)) {
            bound = static_cast<gtk_shell1*>(wl_registry_bind(
                registry, offered.gtkShell, &gtk_shell1_interface, offered.gtkShellVersion));
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(bound), nullptr);
        }
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(wrapper);
        wl_event_queue_destroy(queue);
        return bound;
    }();
    return shell;
}

} // namespace

CompositorModal::~CompositorModal() { forget(); }

void CompositorModal::watch(QWindow& window) {
    if (gtkShell() != nullptr) {
        window.installEventFilter(this); // the box's window is made anew for each showing
    }
}

// The toolkit makes the window a toplevel of the compositor's as it shows it, after the
// window's show event, and the window is first exposed once the compositor has sized the
// toplevel, before the box is drawn into it and so before the compositor maps it.
bool CompositorModal::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Expose:
        if (window->isExposed()) {
            tell(*window);
        }
        break;
    case QEvent::Hide:
        forget();
        break;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            forget();
        }
        break;
    default:
        break;
    }
    return false;
}

void CompositorModal::tell(QWindow& window) {
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
            QByteArrayLiteral("surface"), &window));
    if (modal_ != nullptr || surface == nullptr) {
        return;
    }
    modal_ = gtk_shell1_get_gtk_surface(gtkShell(), surface);
    gtk_surface1_set_modal(modal_);
}

void CompositorModal::forget() {
    if (modal_ == nullptr) {
        return;
    }
    if (gtk_surface1_get_version(modal_) >= GTK_SURFACE1_RELEASE_SINCE_VERSION) {
        gtk_surface1_release(modal_);
    } else {
        gtk_surface1_destroy(modal_);
    }
    modal_ = nullptr;
}

} // namespace rt::detail
