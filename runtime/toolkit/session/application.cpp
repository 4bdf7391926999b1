// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/application.h"

#include "runtime/toolkit/accessibility/accessibility.h"
#include "runtime/toolkit/accessibility/accessibility_bus.h"
#include "runtime/toolkit/fonts/font_set_follow.h"
#include "runtime/toolkit/fonts/font_watch.h"
#include "runtime/toolkit/qt_text.h"
#include "runtime/toolkit/session/gl_check.h"
#include "runtime/toolkit/session/session_bus.h"
#include "runtime/toolkit/session/toolkit_messages.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string>

namespace rt::detail {
namespace {

ProjectSettings currentProject{};

// The icon from the images built into the program. The icon theme holds the same
// images, but looking the program up there walks every theme directory, and decoding
// image files costs more than the pixels themselves; shells that go by the desktop
// entry find the theme's icon themselves.
QIcon applicationIcon(const ProjectSettings& settings) {
    QIcon icon;
    for (const IconImage& image : settings.iconImages) {
        const QImage pixels(reinterpret_cast<const uchar*>(image.pixels.data()), image.size,
                            image.size, image.size * 4, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}

} // namespace

const ProjectSettings& project() { return currentProject; }

std::unique_ptr<QApplication> startToolkit(const ProjectSettings& settings) {
    currentProject = settings;

    // The toolkit keeps argc and argv for its whole life. Handing it the command's name
    // alone keeps the real command line, and the options Qt would parse there, unread.
    static std::string command;
    static char* arguments[2];
    static int argumentCount;
    command.assign(settings.command);
    arguments[0] = command.data();
    arguments[1] = nullptr;
    argumentCount = 1;

    useOnlyAnExistingSessionBus();
    keepGlOutOfTheTheme();
    handleToolkitMessages(settings.command);
    auto application = std::make_unique<QApplication>(argumentCount, arguments);
    skipAnAccessibilityLauncherThatDoesNotAnswer(QDBusConnection::sessionBus());
    installAccessibility();
    QApplication::setApplicationName(toQString(settings.title));
    QApplication::setApplicationVersion(fromUtf8(settings.version));
    // Wayland shells find the desktop entry, and through it the icon, by this name.
    QGuiApplication::setDesktopFileName(fromUtf8(settings.applicationId));
    QApplication::setWindowIcon(applicationIcon(settings));
    (void)keepOnlyTheFontsShown();
    watchTheFontsShown(*application);
    return application;
}

} // namespace rt::detail
