// SPDX-License-Identifier: GPL-3.0-or-later
// The window of one screen: a widget for each control at its fixed place, kept in step with the
// control models, and the user's actions fed back to them. The window itself draws its labels'
// captions, so that no label's box cuts its ink.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "canvas/caption.h"
#include "canvas/screen.h"

class QColor;
class QPainter;
class QTimer;

namespace canvas::qt {

// Draws a caption's lines where the core laid them out (canvas/caption.h), in the bundled face of
// `font` at the layout's size, with the painter's origin at the control's top-left corner.
void paintCaption(QPainter& painter, const CaptionLayout& layout, const FontSpec& font,
                  const QColor& colour);

class ScreenWindow final : public QWidget {
  public:
    // `accepting` says whether events may still reach the screen (false once the program ends).
    ScreenWindow(Screen& screen, std::function<bool()> accepting);
    ~ScreenWindow() override;

    Screen& screen() const { return screen_; }
    // The widget bound to a control, by the control's name.
    QWidget* widgetFor(const std::string& controlName) const;
    // Stops every timer of the window without touching the models.
    void stopTimers();

    static int toPixels(int twips);

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The labels' ink, under every control (a label's own widget draws nothing).
    void paintEvent(QPaintEvent* event) override;

  private:
    void bind(Control& control);

    Screen& screen_;
    std::function<bool()> accepting_;
    std::vector<QTimer*> timers_;
};

}  // namespace canvas::qt
