// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, the title screen shown at start.
#pragma once

#include "canvas/screen.h"

namespace shell {

// The emblem and the two headings shared by the title and the menu.
void layOutHeading(canvas::Image& emblem, canvas::Label& institutionLabel,
                   canvas::Label& titleLabel);

class TitleScreen final : public canvas::Screen {
  public:
    TitleScreen();

    // The controls, each named by its role and created with its name on the form, which stays
    // its object name for the tests, the probes and screen readers.
    canvas::Image emblem{"Image1"};
    canvas::Label institutionLabel{"Label1"};
    canvas::Label titleLabel{"Label2"};
    canvas::Label authorLabel{"Label3"};
    canvas::CommandButton exitButton{"Command1"};
    canvas::CommandButton continueButton{"Command2"};

  private:
    void onExit();
    void onContinue();
};

}  // namespace shell
