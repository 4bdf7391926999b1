// SPDX-License-Identifier: MIT
#include "runtime/form.h"

#include "runtime/errors.h"
#include "runtime/message_box.h"
#include "runtime/running_handler.h"
#include "runtime/toolkit/form/form_window.h"

#include <QPushButton>

#include <exception>
#include <new>

namespace rt {
namespace detail {

FormWindow& windowOf(const Form& form) { return *form.window_; }

} // namespace detail

namespace {

// One handler at a time (see running_handler.h): a click that comes while another
// handler runs is dropped. Whatever leaves a handler ends it; the engine reports it and
// goes on, since the program keeps nothing that an error could leave half-changed, and
// nothing may unwind into the toolkit's event dispatch, which does not support it.
void runHandler(detail::FormWindow* window, const std::function<void()>& handler) {
    if (detail::RunningHandler::window()) {
        return;
    }
    const detail::RunningHandler running(window);
    try {
        handler();
    } catch (const RuntimeError& error) {
        reportRuntimeError(error);
    } catch (const std::bad_alloc&) {
        reportRuntimeError(runtimeError(ErrorNumber::OutOfMemory));
    } catch (const std::exception& error) {
        reportRuntimeError(runtimeError(ErrorNumber::Internal, error.what()));
    } catch (...) {
        reportRuntimeError(runtimeError(ErrorNumber::Internal));
    }
}

} // namespace

Form::Form(const FormLayout& layout)
    : name_(layout.name), window_(std::make_unique<detail::FormWindow>(layout)) {}

Form::~Form() = default;

void Form::addButton(const ButtonLayout& layout, std::function<void()> onClick) {
    QPushButton* button = window_->addButton(layout);
    QObject::connect(
        button, &QPushButton::clicked, window_.get(),
        [window = window_.get(), onClick = std::move(onClick)] { runHandler(window, onClick); });
}

void Form::finishLoading() { window_->finishLoading(); }

void Form::show() { window_->show(); }

Status Form::setDrawingColour(Colour colour) {
    window_->setDrawingColour(colour);
    return success;
}

Colour Form::drawingColour() const { return window_->drawingColour(); }

Status Form::drawLine(std::int32_t flags, float x1, float y1, float x2, float y2, Colour colour) {
    if (flags != 0 && flags != lineInDrawingColour) {
        return invalidArgumentStatus;
    }
    const bool drawn =
        window_->drawLine(window_->pointFromTwips(x1, y1), window_->pointFromTwips(x2, y2),
                          flags == lineInDrawingColour ? window_->drawingColour() : colour);
    return drawn ? success : failure;
}

Status Form::clearDrawing() {
    window_->clearDrawing();
    return success;
}

} // namespace rt
