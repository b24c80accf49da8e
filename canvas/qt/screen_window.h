// SPDX-License-Identifier: GPL-3.0-or-later
// The window of one screen: a widget for each control at its fixed place, kept in step with the
// control models, and the user's actions fed back to them.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "canvas/screen.h"

class QTimer;

namespace canvas::qt {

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

  private:
    void bind(Control& control);

    Screen& screen_;
    std::function<bool()> accepting_;
    std::vector<QTimer*> timers_;
};

}  // namespace canvas::qt
