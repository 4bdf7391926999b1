// SPDX-License-Identifier: MIT
// Stand-ins for the outside world, for the program's tests: a chosen random sequence,
// message boxes that are recorded instead of shown, a drawing surface that cannot be
// had, a toolkit without a message loop, and clicks delivered as the toolkit delivers
// them. They live in the tests' library alone; the program offers only the points where
// they are put in (box_display.h, random_source.h, form_window.h).
#pragma once

#include "runtime/random_source.h"
#include "runtime/startup.h"
#include "runtime/text.h"
#include "runtime/toolkit/boxes/box_display.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class Form;
}

namespace rt::testing {

// nextRandom() gives these values, in order, while the object lives; one more call
// raises a run-time error.
class RandomValues {
public:
    explicit RandomValues(std::vector<float> values);
    ~RandomValues();
    RandomValues(const RandomValues&) = delete;
    RandomValues& operator=(const RandomValues&) = delete;

    float next() const;
    std::size_t taken() const { return taken_; }

private:
    std::vector<float> values_;
    mutable std::size_t taken_ = 0;
    const RandomValues* previousValues_;
    detail::RandomSource previousSource_;
};

// Starts the program's own sequence over, as a fresh process would.
void restartRandomSequence();

using ShownBox = detail::BoxContent;

// While the recorder lives, message boxes are recorded instead of shown: each one runs
// `whileOpen` (where a test looks at the screen as the user would see it behind the
// box) and is then taken as dismissed with OK.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(std::function<void(const ShownBox&)> whileOpen = {});
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    void record(const ShownBox& box);

private:
    std::function<void(const ShownBox&)> whileOpen_;
    std::vector<ShownBox> boxes_;
    MessageBoxRecorder* previousRecorder_;
    detail::BoxDisplay previousDisplay_;
};

// While it lives, no drawing surface can be made or grown, as when memory runs out.
class SurfaceAllocationFails {
public:
    SurfaceAllocationFails();
    ~SurfaceAllocationFails();
    SurfaceAllocationFails(const SurfaceAllocationFails&) = delete;
    SurfaceAllocationFails& operator=(const SurfaceAllocationFails&) = delete;
};

// The toolkit started with the project's settings, as startUp starts it, but without
// the message loop; default instances are released when it goes.
class TestApplication {
public:
    explicit TestApplication(const ProjectSettings& project);
    ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

private:
    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
};

// Presses and releases the mouse over the named button, as a user would.
void click(const Form& form, std::string_view button);

} // namespace rt::testing
