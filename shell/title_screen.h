// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, the title screen shown at start.
#pragma once

#include "canvas/screen.h"

namespace shell {

// The emblem and the two headings shared by the title and the menu.
void layOutHeading(canvas::Image& image1, canvas::Label& label1, canvas::Label& label2);

class TitleScreen final : public canvas::Screen {
  public:
    TitleScreen();

    canvas::Image Image1{"Image1"};
    canvas::Label Label1{"Label1"};
    canvas::Label Label2{"Label2"};
    canvas::Label Label3{"Label3"};
    canvas::CommandButton Command1{"Command1"};
    canvas::CommandButton Command2{"Command2"};

  private:
    void Command1_Click();
    void Command2_Click();
};

}  // namespace shell
