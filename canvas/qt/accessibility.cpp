// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QWidget>

#include "canvas/qt/picture_widget.h"
#include "canvas/qt/screen_window.h"

namespace canvas::qt {

namespace {

// A bar as Qt's own scroll bar interface has it, but whose value text is the words its
// description holds ("50 kg") where Qt's would be the bar's number ("51"); screen readers that read
// a value's text (MSAA's and UI Automation's) say those words.
class BarInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit BarInterface(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) return widget()->accessibleDescription();
        return QAccessibleWidget::text(which);
    }

    QVariant currentValue() const override { return bar().value(); }
    // As a drag would: the widget's change reaches the model as the user's.
    void setCurrentValue(const QVariant& value) override { bar().setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar().maximum(); }
    QVariant minimumValue() const override { return bar().minimum(); }
    QVariant minimumStepSize() const override { return bar().singleStep(); }

  private:
    QScrollBar& bar() const { return *static_cast<QScrollBar*>(widget()); }
};

// Every scroll bar of the program is a control's bar. The window and the picture declare no
// meta-object of their own, so Qt asks for them under "QWidget".
QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<QScrollBar*>(object)) return new BarInterface(bar);
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (dynamic_cast<ScreenWindow*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (dynamic_cast<PictureWidget*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    return nullptr;
}

// Qt's widgets keep their accessible texts without telling a screen reader of a change.
void tell(QWidget& widget, QAccessible::Event change) {
    QAccessibleEvent event(&widget, change);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void setAccessibleTexts(QWidget& widget, const Control& control) {
    QString description = QString::fromStdString(control.accessibleDescription());
    if (control.kind() == ControlKind::HScrollBar) {
        description =
            QString::fromStdString(static_cast<const HScrollBar&>(control).accessibleValueText());
    }
    if (widget.accessibleDescription() == description) return;
    widget.setAccessibleDescription(description);
    tell(widget, QAccessible::DescriptionChanged);
    if (control.kind() == ControlKind::PictureBox) {
        widget.setAccessibleName(description);
        tell(widget, QAccessible::NameChanged);
    }
    if (auto* bar = qobject_cast<QScrollBar*>(&widget)) {
        QAccessibleValueChangeEvent event(bar, bar->value());
        QAccessible::updateAccessibility(&event);
    }
}

void installAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    (void)installed;
}

}  // namespace canvas::qt
