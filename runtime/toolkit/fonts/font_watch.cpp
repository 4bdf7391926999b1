// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/font_watch.h"

#include "runtime/toolkit/fonts/font_set_follow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace rt::detail {
namespace {

// The texts a widget draws: a window's title, a label's or a button's text.
void keepTheFacesForTextsOf(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget) {
        return;
    }
    if (widget->isWindow()) {
        keepTheFacesFor(widget->windowTitle());
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        keepTheFacesFor(label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        keepTheFacesFor(button->text());
    }
}

// Sees every event of the application before its receiver does, so that the font set has
// followed before a widget lays itself out or draws anew.
class FontWatch final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ApplicationFontChange: // the desktop's font, or a kind of widget's
            followTheFontsShown(FontsAsked::TheApplicationsOnly);
            break;
        case QEvent::ThemeChange: // the platform's fonts come with the theme
            followTheFontsShown(FontsAsked::WithThePlatforms);
            break;
        case QEvent::Polish: // a widget about to be measured and shown the first time
            followTheFontsShown(FontsAsked::TheApplicationsOnly);
            keepTheFacesForTextsOf(receiver);
            break;
        case QEvent::LayoutRequest: // before a widget lays out a text given since
            keepTheFacesForTextsOf(receiver);
            for (const QObject* child : receiver->children()) {
                keepTheFacesForTextsOf(child);
            }
            break;
        case QEvent::WindowTitleChange: // before the title is measured
        case QEvent::Paint:             // a text given since, where no layout measures it
            keepTheFacesForTextsOf(receiver);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void watchTheFontsShown(QApplication& application) {
    application.installEventFilter(new FontWatch(&application));
}

} // namespace rt::detail
