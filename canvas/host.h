// SPDX-License-Identifier: GPL-3.0-or-later
// What the shell needs from the windowing side: windows for screens, showing, hiding, ending.
// The Qt binding implements it for the real program; tests have a headless one.
#pragma once

namespace canvas {

class Screen;

class ScreenHost {
  public:
    virtual ~ScreenHost() = default;
    // Gives a newly created screen its window and drawing surfaces, before its Load runs.
    virtual void prepare(Screen& screen) = 0;
    // Makes the screen visible and the only one taking input, centred on `owner` when given.
    virtual void show(Screen& screen, Screen* owner) = 0;
    virtual void hide(Screen& screen) = 0;
    // Drops the window of a screen that is about to be destroyed.
    virtual void forget(Screen& screen) = 0;
    // Ends the program at once.
    virtual void quit() = 0;
};

}  // namespace canvas
