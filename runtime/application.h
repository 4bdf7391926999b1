// The running program's settings and its toolkit, inside the run-time.
#pragma once

#include "runtime/startup.h"

#include <memory>

class QApplication;
class QWidget;

namespace rt::detail {

const ProjectSettings& project();

// Starts the toolkit for `settings`, handing it the command's name and nothing else.
std::unique_ptr<QApplication> startToolkit(const ProjectSettings& settings);

// The window whose click handler is running, for the time of the handler: the boxes the
// handler shows belong to it, whether or not the window system has it active just then
// (between two boxes no window is active).
class HandlerWindow {
public:
    explicit HandlerWindow(QWidget* window);
    ~HandlerWindow();
    HandlerWindow(const HandlerWindow&) = delete;
    HandlerWindow& operator=(const HandlerWindow&) = delete;

    static QWidget* current();

private:
    QWidget* previous_;
};

} // namespace rt::detail
