// Form6, "Máquina de Atwood.": placeholder until the simulation is built.
#pragma once

#include "canvas/screen.h"

namespace atwood {

class AtwoodScreen final : public canvas::Screen {
public:
    AtwoodScreen();

    canvas::CommandButton Command2{"Command2"};
    canvas::Timer Timer1{"Timer1"};

protected:
    void Form_Unload() override;

private:
    void Command2_Click();
};

}  // namespace atwood
