// SPDX-License-Identifier: GPL-3.0-or-later
// A host that keeps track of visibility only, for driving screens and the shell without a display.
#pragma once

#include <vector>

#include "canvas/host.h"

namespace testing_support {

class HeadlessHost : public canvas::ScreenHost {
  public:
    void prepare(canvas::Screen& screen) override { prepared.push_back(&screen); }
    void show(canvas::Screen& screen, canvas::Screen*) override;
    void hide(canvas::Screen& screen) override;
    void forget(canvas::Screen& screen) override;
    void quit() override { quitRequested = true; }

    std::vector<canvas::Screen*> prepared;
    std::vector<canvas::Screen*> visible;
    bool quitRequested = false;
};

}  // namespace testing_support
