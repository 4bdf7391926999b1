/*
 * Forwards a form's operations to the toolkit window it owns, and runs its button handlers. A
 * click goes from the button's signal through runHandler() to the handler given to addButton(),
 * and a run-time error or failed allocation is caught there and reported. Drawing calls go
 * straight to the window and answer with a status.
 */
#include "runtime/form.h"

#include "runtime/application.h"
#include "runtime/errors.h"
#include "runtime/form_window.h"
#include "runtime/message_box.h"

#include <QPushButton>

#include <new>

namespace rt {
namespace detail {

FormWindow& windowOf(const Form& form) { return *form.window_; }

} // namespace detail

namespace {

// A run-time error ends the handler; the engine reports it and goes on, since the
// program keeps nothing that an error could leave half-changed.
void runHandler(QWidget* window, const std::function<void()>& handler) {
    // Declared outside the try block, so it is still alive while a catch clause reports the error.
    const detail::HandlerWindow owner(window);
    try {
        handler();
    } catch (const RuntimeError& error) {
        reportRuntimeError(error);
    } catch (const std::bad_alloc&) {
        reportRuntimeError(RuntimeError(ErrorNumber::OutOfMemory, "Out of memory"));
    }
}

} // namespace

Form::Form(const FormLayout& layout)
    : name_(layout.name), window_(std::make_unique<detail::FormWindow>(layout)) {}

// Defined here because the header only declares FormWindow, and unique_ptr needs the complete type
// to delete it.
Form::~Form() = default;

void Form::addButton(const ButtonLayout& layout, std::function<void()> onClick) {
    QPushButton* button = window_->addButton(layout);
    // The window is the connection's context object, so the connection ends with it and the
    // captured pointer is not used afterwards.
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
    // Checked before anything is drawn, so a rejected call leaves the surface as it was.
    if (flags != 0 && flags != lineInDrawingColour) {
        return invalidArgumentStatus;
    }
    window_->drawLine(QPoint(pixelsFromTwips(x1), pixelsFromTwips(y1)),
                      QPoint(pixelsFromTwips(x2), pixelsFromTwips(y2)),
                      flags == lineInDrawingColour ? window_->drawingColour() : colour);
    return success;
}

Status Form::clearDrawing() {
    window_->clearDrawing();
    return success;
}

} // namespace rt
