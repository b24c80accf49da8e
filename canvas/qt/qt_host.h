// SPDX-License-Identifier: GPL-3.0-or-later
// Screens in Qt windows: one event loop, one visible window at a time.
#pragma once

#include <QMargins>
#include <map>
#include <memory>
#include <utility>

#include "canvas/host.h"
#include "canvas/qt/picture_menu.h"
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

    // How a simulation's picture menu writes the desktop's link to its set-up (the shell's codec).
    void setLinkOf(LinkOf linkOf) { linkOf_ = std::move(linkOf); }

    bool ended() const { return ended_; }
    ScreenWindow* window(const Screen& screen) const;
    std::size_t windowCount() const { return windows_.size(); }

  private:
    std::map<const Screen*, std::unique_ptr<ScreenWindow>> windows_;
    bool ended_ = false;
    LinkOf linkOf_;
    // The window manager's frame around a window, once one has been seen.
    QMargins knownFrame_;
};

}  // namespace canvas::qt
