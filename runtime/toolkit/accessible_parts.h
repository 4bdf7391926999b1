// SPDX-License-Identifier: MIT
// A widget offered to assistive technology with the parts it chooses, in the order it
// chooses, where the toolkit would offer every child widget in the order it was made.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

namespace rt::detail {

class AccessibleWithParts : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(parts().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> offered = parts();
        return index >= 0 && index < offered.size()
                   ? QAccessible::queryAccessibleInterface(offered[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(parts().indexOf(child->object())) : -1;
    }

protected:
    // The parts offered, in the order offered.
    virtual QList<QWidget*> parts() const = 0;
};

} // namespace rt::detail
