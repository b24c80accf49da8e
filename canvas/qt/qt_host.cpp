// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/qt_host.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <optional>

#include "canvas/qt/picture_menu.h"

namespace canvas::qt {

void QtScreenHost::prepare(Screen& screen) {
    if (windows_.count(&screen)) return;
    auto window = std::make_unique<ScreenWindow>(screen, [this] { return !ended_; });
    attachPictureMenu(*window, linkOf_);
    windows_[&screen] = std::move(window);
}

namespace {

// The frame the window manager has put around a window; none before it has framed it.
QMargins frameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Places a window so that its frame, `margins` around it, is centred on `around`; returns where
// the inside of the window went. The inside's place is what the window system is given: Qt
// would take a position given with QWidget::move as the frame's for a window never shown and
// as the inside's for one shown before.
QPoint centreFrame(QWidget& window, const QRect& around, const QMargins& margins) {
    QRect frame = QRect(QPoint(), window.size()).marginsAdded(margins);
    frame.moveCenter(around.center());
    const QRect inside = frame.marginsRemoved(margins);
    window.setGeometry(inside);
    return inside.topLeft();
}

// The first window opens before any frame is known: once the window manager has framed it,
// which it has done by the time the window is first exposed, centres it again with its frame,
// unless it has been moved meanwhile.
class CentreWhenFramed final : public QObject {
  public:
    CentreWhenFramed(QWidget& window, QRect around, QPoint placed)
        : QObject(&window), window_(window), around_(around), placed_(placed) {
        window.windowHandle()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Expose && type != QEvent::Move && type != QEvent::Hide) return false;
        const QMargins frame = frameMargins(window_);
        if (type == QEvent::Hide || !frame.isNull()) {
            if (!frame.isNull() && window_.geometry().topLeft() == placed_) {
                centreFrame(window_, around_, frame);
            }
            window_.windowHandle()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& window_;
    QRect around_;
    QPoint placed_;
};

}  // namespace

void QtScreenHost::show(Screen& screen, Screen* owner) {
    ScreenWindow* target = window(screen);
    if (!target) return;
    // Every window has the same frame: the owner's, or the last one seen.
    ScreenWindow* ownerWindow = owner ? window(*owner) : nullptr;
    if (ownerWindow && !frameMargins(*ownerWindow).isNull()) {
        knownFrame_ = frameMargins(*ownerWindow);
    }
    QRect around;
    std::optional<QPoint> placed;
    if (ownerWindow) {
        around = ownerWindow->frameGeometry();
    } else if (QScreen* desktop = QGuiApplication::primaryScreen()) {
        around = desktop->availableGeometry();
    }
    if (around.isValid()) {
        placed = centreFrame(*target, around, knownFrame_);
    }
    target->show();
    if (placed && knownFrame_.isNull()) new CentreWhenFramed(*target, around, *placed);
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
