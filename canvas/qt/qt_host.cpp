// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/qt_host.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace canvas::qt {

void QtScreenHost::prepare(Screen& screen) {
    if (windows_.count(&screen)) return;
    windows_[&screen] = std::make_unique<ScreenWindow>(screen, [this] { return !ended_; });
}

void QtScreenHost::show(Screen& screen, Screen* owner) {
    ScreenWindow* target = window(screen);
    if (!target) return;
    QRect around;
    if (ScreenWindow* ownerWindow = owner ? window(*owner) : nullptr) {
        around = ownerWindow->frameGeometry();
    } else if (QScreen* desktop = QGuiApplication::primaryScreen()) {
        around = desktop->availableGeometry();
    }
    if (around.isValid()) {
        QRect frame = target->frameGeometry();
        frame.moveCenter(around.center());
        target->move(frame.topLeft());
    }
    target->show();
    target->raise();
    target->activateWindow();
    // A text box never holds the focus when a screen opens: its blinking cursor would be a timer
    // running for nothing. The window itself takes it; Tab then reaches the first control.
    QWidget* focused = target->focusWidget();
    if (!focused || qobject_cast<QLineEdit*>(focused)) target->setFocus(Qt::OtherFocusReason);
}

void QtScreenHost::hide(Screen& screen) {
    if (ScreenWindow* w = window(screen)) w->hide();
}

void QtScreenHost::forget(Screen& screen) {
    windows_.erase(&screen);
}

void QtScreenHost::quit() {
    ended_ = true;
    for (auto& [screen, w] : windows_) w->stopTimers();
    QCoreApplication::exit(0);
}

ScreenWindow* QtScreenHost::window(const Screen& screen) const {
    const auto it = windows_.find(&screen);
    return it == windows_.end() ? nullptr : it->second.get();
}

}  // namespace canvas::qt
