#include "runtime/startup.h"

#include "runtime/application.h"
#include "runtime/default_instance.h"
#include "runtime/form.h"

#include <QApplication>

#include <cstdlib>

namespace rt {

void startUp(const ProjectSettings& project) {
    int exitCode = 0;
    {
        const auto toolkit = detail::startToolkit(project);
        project.loadStartupForm().show();
        exitCode = QApplication::exec();
        releaseDefaultInstances(); // while the toolkit can still take the windows down
    }
    std::exit(exitCode);
}

} // namespace rt
