// SPDX-License-Identifier: MIT
#include "tests/support/testing.h"

#include "runtime/default_instance.h"
#include "runtime/errors.h"
#include "runtime/toolkit/session/application.h"
#include "runtime/toolkit/form/form_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace rt::testing {
namespace {

const RandomValues* currentValues = nullptr;
float nextOfCurrentValues() { return currentValues->next(); }

MessageBoxRecorder* currentRecorder = nullptr;
void recordInCurrentRecorder(const ShownBox& box) { currentRecorder->record(box); }

// A single slot for the saved allocator, so SurfaceAllocationFails objects are not to be nested.
detail::SurfaceAllocator allocatorBeforeFailure = nullptr;
QImage noSurface(QSize) { return QImage(); }

} // namespace

RandomValues::RandomValues(std::vector<float> values)
    : values_(std::move(values)), previousValues_(currentValues),
      previousSource_(detail::replaceRandomSource(&nextOfCurrentValues)) {
    // Set only after the initialisers have copied the old pointer into previousValues_.
    currentValues = this;
}

RandomValues::~RandomValues() {
    currentValues = previousValues_;
    detail::replaceRandomSource(previousSource_);
}

float RandomValues::next() const {
    // With two values given, the third call raises and taken() stays at 2.
    if (taken_ == values_.size()) {
        raise(ErrorNumber::InvalidArgument, "the test's random values ran out");
    }
    return values_[taken_++];
}

void restartRandomSequence() { detail::programSequence() = detail::RandomSequence(); }

MessageBoxRecorder::MessageBoxRecorder(std::function<void(const ShownBox&)> whileOpen)
    : whileOpen_(std::move(whileOpen)), previousRecorder_(currentRecorder),
      previousDisplay_(detail::replaceBoxDisplay(&recordInCurrentRecorder)) {
    currentRecorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder() {
    currentRecorder = previousRecorder_;
    detail::replaceBoxDisplay(previousDisplay_);
}

void MessageBoxRecorder::record(const ShownBox& box) {
    // Recorded before the callback runs, so whileOpen already finds this box last in boxes().
    boxes_.push_back(box);
    if (whileOpen_) {
        whileOpen_(box);
    }
}

SurfaceAllocationFails::SurfaceAllocationFails() {
    allocatorBeforeFailure = detail::replaceSurfaceAllocator(&noSurface);
}

SurfaceAllocationFails::~SurfaceAllocationFails() {
    detail::replaceSurfaceAllocator(allocatorBeforeFailure);
}

struct TestApplication::Toolkit {
    std::unique_ptr<QApplication> application;
};

TestApplication::TestApplication(const ProjectSettings& project)
    : toolkit_(std::make_unique<Toolkit>(Toolkit{detail::startToolkit(project)})) {}

// The body runs before toolkit_ is destroyed, so default instances are released while the
// QApplication still exists.
TestApplication::~TestApplication() { releaseDefaultInstances(); }

void click(const Form& form, std::string_view button) {
    QPushButton* target = detail::windowOf(form).button(button);
    if (!target) {
        raise(ErrorNumber::InvalidArgument, "no such button");
    }
    QTest::mouseClick(target, Qt::LeftButton);
}

} // namespace rt::testing
