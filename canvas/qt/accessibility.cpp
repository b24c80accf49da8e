// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "canvas/qt/picture_widget.h"
#include "canvas/qt/screen_window.h"

namespace canvas::qt {

namespace {

// Neither class declares its own meta-object, so Qt asks for them under "QWidget".
QAccessibleInterface* roleFor(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (dynamic_cast<ScreenWindow*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (dynamic_cast<PictureWidget*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

void setAccessibleTexts(QWidget& widget, const Control& control) {
    QString description = QString::fromStdString(control.accessibleDescription());
    if (control.kind() == ControlKind::HScrollBar) {
        description =
            QString::fromStdString(static_cast<const HScrollBar&>(control).accessibleValueText());
    }
    if (control.kind() == ControlKind::PictureBox) widget.setAccessibleName(description);
    widget.setAccessibleDescription(description);
}

void installAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(&roleFor);
        return true;
    }();
    (void)installed;
}

}  // namespace canvas::qt
