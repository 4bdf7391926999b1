/*
 * Runs the toolkit inside a test and presses a form's buttons by name. A TestApplication must be
 * alive while click sends its mouse events.
 */
#include "runtime/testing.h"

#include "runtime/application.h"
#include "runtime/default_instance.h"
#include "runtime/errors.h"
#include "runtime/form_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace rt::testing {

struct TestApplication::Toolkit {
    std::unique_ptr<QApplication> application;
};

TestApplication::TestApplication(const ProjectSettings& project)
    : toolkit_(std::make_unique<Toolkit>(Toolkit{detail::startToolkit(project)})) {}

// The body runs before members are destroyed, so the default instances go while the QApplication
// still exists.
TestApplication::~TestApplication() { releaseDefaultInstances(); }

void click(const Form& form, std::string_view button) {
    QPushButton* target = detail::windowOf(form).button(button);
    if (!target) {
        raise(ErrorNumber::InvalidArgument, "no such button");
    }
    QTest::mouseClick(target, Qt::LeftButton);
}

} // namespace rt::testing
