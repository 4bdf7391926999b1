// SPDX-License-Identifier: MIT
// The toolkit's view of a form, for tests that look at pixels and widgets.
#pragma once

#include "runtime/form.h"
#include "runtime/toolkit/form/form_window.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace rt::testing {

inline QWidget& windowOf(const Form& form) { return detail::windowOf(form); }

inline QPushButton* buttonOf(const Form& form, std::string_view name) {
    return detail::windowOf(form).button(name);
}

// The drawing surface in device pixels; null while nothing is drawn.
inline const QImage& surfaceOf(const Form& form) { return detail::windowOf(form).surface(); }

// Waits until what the toolkit and its platform have posted so far has been delivered: a
// call posted now, to `context`, comes after it.
inline bool postedSoFarDelivered(QObject& context) {
    bool delivered = false;
    QMetaObject::invokeMethod(
        &context, [&] { delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return delivered; }, 10000);
}

} // namespace rt::testing
