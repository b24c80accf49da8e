// Form3, "Plano Horizontal.": placeholder until the simulation is built.
#pragma once

#include "canvas/screen.h"

namespace horizontal {

class HorizontalScreen final : public canvas::Screen {
public:
    HorizontalScreen();

    canvas::CommandButton Command2{"Command2"};
    canvas::Timer Timer1{"Timer1"};

protected:
    void Form_Unload() override;

private:
    void Command2_Click();
};

}  // namespace horizontal
