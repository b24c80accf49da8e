// SPDX-License-Identifier: GPL-3.0-or-later
// Form7, the menu of the three simulations.
#pragma once

#include "canvas/screen.h"

namespace shell {

// The name of the menu's button that opens a screen ("Command1" for "Form2"), or null for a
// screen the menu does not open.
const char* menuButtonFor(const std::string& screen);

class MenuScreen final : public canvas::Screen {
  public:
    MenuScreen();

    canvas::Image Image1{"Image1"};
    canvas::Label Label1{"Label1"};
    canvas::Label Label2{"Label2"};
    canvas::CommandButton Command1{"Command1"};
    canvas::CommandButton Command2{"Command2"};
    canvas::CommandButton Command3{"Command3"};
    canvas::CommandButton Command4{"Command4"};
};

}  // namespace shell
