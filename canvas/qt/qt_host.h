// SPDX-License-Identifier: GPL-3.0-or-later
// Screens in Qt windows: one event loop, one visible window at a time.
#pragma once

#include <QMargins>
#include <map>
#include <memory>

#include "canvas/host.h"
#include "canvas/qt/screen_window.h"

namespace canvas::qt {

class QtScreenHost final : public ScreenHost {
  public:
    void prepare(Screen& screen) override;
    void show(Screen& screen, Screen* owner) override;
    void hide(Screen& screen) override;
    void forget(Screen& screen) override;
    // Stops every timer, hides nothing and leaves the event loop with exit code 0.
    void quit() override;

    bool ended() const { return ended_; }
    ScreenWindow* window(const Screen& screen) const;
    std::size_t windowCount() const { return windows_.size(); }

  private:
    std::map<const Screen*, std::unique_ptr<ScreenWindow>> windows_;
    bool ended_ = false;
    // The window manager's frame around a window, once one has been seen.
    QMargins knownFrame_;
};

}  // namespace canvas::qt
