// Form2, "Plano Inclinado.": placeholder until the simulation is built.
#pragma once

#include "canvas/screen.h"

namespace inclined {

class InclinedScreen final : public canvas::Screen {
public:
    InclinedScreen();

    canvas::CommandButton Command2{"Command2"};
    canvas::Timer Timer1{"Timer1"};

protected:
    void Form_Unload() override;

private:
    void Command2_Click();
};

}  // namespace inclined
