#include "runtime/application.h"

#include "runtime/qt_text.h"

#include <QApplication>

#include <string>

namespace rt::detail {
namespace {

ProjectSettings currentProject{};
QWidget* handlerWindow = nullptr;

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

    auto application = std::make_unique<QApplication>(argumentCount, arguments);
    QApplication::setApplicationName(toQString(settings.title));
    QApplication::setApplicationVersion(QString::fromUtf8(settings.version.data(),
                                                          static_cast<qsizetype>(settings.version.size())));
    return application;
}

HandlerWindow::HandlerWindow(QWidget* window) : previous_(handlerWindow) {
    handlerWindow = window;
}

HandlerWindow::~HandlerWindow() { handlerWindow = previous_; }

QWidget* HandlerWindow::current() { return handlerWindow; }

} // namespace rt::detail
