// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's scroll bar: drawn by the desktop's style, with its geometry, its hit testing,
// what a press, a drag and a wheel do and when a held part repeats all taken from the core's rules
// (canvas/scroll_bar.h), so that it behaves exactly as the web page's bar.
#pragma once

#include <QScrollBar>
#include <QStyle>
#include <functional>
#include <optional>

#include "canvas/controls.h"
#include "canvas/scroll_bar.h"

class QTimer;

namespace canvas::qt {

class ScrollBarWidget final : public QScrollBar {
  public:
    // `accepting` says whether the user's actions may still reach the model.
    ScrollBarWidget(HScrollBar& model, std::function<bool()> accepting, QWidget* parent);

    // Shows the model's range, steps, value and enabled state.
    void showModel();

    // The bar as the core lays it out at the widget's size and value, the thumb where a drag has
    // it; where the style draws a part (QStyle's names for the parts); the part under a point.
    BarLayout barLayout() const;
    QRect partRect(QStyle::SubControl part) const;
    QStyle::SubControl partAt(const QPoint& point) const;

  protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void repeatPress();
    void endPress();
    void settle();

    HScrollBar& model_;
    std::function<bool()> accepting_;
    BarPress press_;
    WheelTurns wheel_;
    // Runs while an arrow or the track is held: first after 500 ms, then every 50 ms.
    QTimer* repeat_;
    // Where the pointer hovers, for the style's highlight.
    std::optional<QPoint> hover_;
};

// Makes the application's current style draw every ScrollBarWidget where the core lays it out,
// its look otherwise unchanged. Once the application's style is set, before any bar is shown.
void drawScrollBarsFromTheCore();

}  // namespace canvas::qt
