// SPDX-License-Identifier: MIT
#include "runtime/toolkit/boxes/button_row_style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace rt::detail {
namespace {

// A proxy over a second instance of the application's style answers one hint itself and passes
// other hints on to that instance.
class ButtonsWithoutIcons final : public QProxyStyle {
public:
    // A proxy style owns its base, so it is given a new instance rather than the application's
    // own.
    ButtonsWithoutIcons() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

std::unique_ptr<QStyle> makeButtonRowStyle() { return std::make_unique<ButtonsWithoutIcons>(); }

} // namespace rt::detail
