// SPDX-License-Identifier: MIT
// The form engine: a window built from a table of settings, with push buttons bound to
// its own handlers and a drawing surface that keeps what is drawn on it.
//
// A window class derives from Form and hands the base its settings table; the engine
// creates the window and the buttons in table order, chains the tab order by tab index,
// puts the focus on the lowest, and calls a button's handler on each click, one handler
// at a time in the whole program. A run-time error, or anything else, that leaves a
// handler is reported to the user, and the window then takes the next click. The
// drawing operations are virtual, as the members of the platform's form interface that
// a window's code calls with status codes.
#pragma once

#include "runtime/palette.h"
#include "runtime/status.h"
#include "runtime/text.h"
#include "runtime/twips.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace rt {

struct FormLayout {
    std::string_view name;
    TextView caption;
    Twips clientWidth;
    Twips clientHeight;
};

struct ButtonLayout {
    std::int16_t number; // identifies the control within the window; the window is 0
    std::string_view name;
    TextView caption;
    Twips left;
    Twips top;
    Twips width;
    Twips height;
    std::int16_t tabIndex;
};

template <class FormT> struct ButtonSettings {
    ButtonLayout layout;
    void (FormT::*onClick)();
};

template <class FormT> struct FormSettings {
    FormLayout form;
    std::span<const ButtonSettings<FormT>> buttons;
};

// drawLine's flags: the line takes the drawing colour, and its colour argument is unused.
inline constexpr std::int32_t lineInDrawingColour = 4;

class Form;
namespace detail {
class FormWindow;
FormWindow& windowOf(const Form& form);
} // namespace detail

class Form {
public:
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::string_view name() const { return name_; }

    // Shows the window where the window system places a new one.
    void show();

    // Later lines take this colour.
    virtual Status setDrawingColour(Colour colour);
    Colour drawingColour() const;

    // A line from (x1, y1) to (x2, y2), in twips from the client area's top left corner,
    // one logical pixel wide. Flags 0 draw it in `colour`, lineInDrawingColour in the
    // drawing colour; other flags are rejected with invalidArgumentStatus, and a surface
    // that cannot be made or grown gives failure. Drawing outside the client area is no
    // error; it is not seen.
    virtual Status drawLine(std::int32_t flags, float x1, float y1, float x2, float y2,
                            Colour colour);

    // Erases everything drawn; the buttons stay as they are.
    virtual Status clearDrawing();

protected:
    template <class FormT>
    Form(FormT& self, const FormSettings<FormT>& settings) : Form(settings.form) {
        for (const ButtonSettings<FormT>& button : settings.buttons) {
            addButton(button.layout, [&self, click = button.onClick] { (self.*click)(); });
        }
        finishLoading();
    }

private:
    explicit Form(const FormLayout& layout);
    void addButton(const ButtonLayout& layout, std::function<void()> onClick);
    void finishLoading();

    friend detail::FormWindow& detail::windowOf(const Form& form);

    std::string_view name_;
    std::unique_ptr<detail::FormWindow> window_;
};

} // namespace rt
