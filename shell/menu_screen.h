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

    // The controls, each named by its role and created with its name on the form, which stays
    // its object name for the tests, the probes and screen readers.
    canvas::Image emblem{"Image1"};
    canvas::Label institutionLabel{"Label1"};
    canvas::Label titleLabel{"Label2"};
    canvas::CommandButton inclinedButton{"Command1"};
    canvas::CommandButton horizontalButton{"Command2"};
    canvas::CommandButton atwoodButton{"Command3"};
    canvas::CommandButton backButton{"Command4"};
};

}  // namespace shell
