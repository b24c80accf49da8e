#include "horizontal/horizontal_screen.h"

namespace horizontal {

HorizontalScreen::HorizontalScreen() : Screen("Form3", "Plano Horizontal.") {
    Command2.place({600, 6360, 2655, 615});
    Command2.setCaption("Regresar");
    Command2.setFont({.face = "Arial Unicode MS", .sizePt = 9.75, .bold = true});
    Command2.onClick = [this] { Command2_Click(); };
    addControls(Command2, Timer1);
}

void HorizontalScreen::Command2_Click() {
    Timer1.setEnabled(false);
    switchTo("Form7");
}

void HorizontalScreen::Form_Unload() {
    Timer1.setEnabled(false);
    endProgram();
}

}  // namespace horizontal
