// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_screen.h"

#include "canvas/layout.h"
#include "shell/title_screen.h"

namespace shell {

namespace {

// Lays out the menu and turns its button clicks into screen switches. One table serves both ways:
// the constructor wires the clicks from it, and menuButtonFor searches it by target, so a
// command-line set-up can click the button a user would.
const canvas::FontSpec kFont{.sizePt = 12, .bold = true};

// Where each button leads.
struct Entry {
    const char* button;
    const char* target;
};
const Entry kEntries[] = {
    {"Command1", "Form2"}, {"Command2", "Form3"}, {"Command3", "Form6"}, {"Command4", "Form1"}};

}  // namespace

const char* menuButtonFor(const std::string& screen) {
    for (const Entry& e : kEntries) {
        // "Form1" is in the table only so that "Command4" leads back to it; asked for it, the
        // search yields null.
        if (screen == e.target && screen != "Form1") return e.button;
    }
    return nullptr;
}

MenuScreen::MenuScreen() : Screen("Form7", "Movarel.") {
    using canvas::layOut;
    layOutHeading(emblem, institutionLabel, titleLabel);
    layOut(inclinedButton, {360, 5640, 2655, 975}, "Plano Inclinado", kFont);
    layOut(horizontalButton, {4080, 5640, 2655, 975}, "Plano Horizontal", kFont);
    layOut(atwoodButton, {7920, 5640, 2655, 975}, "Máquina de Atwood", kFont);
    layOut(backButton, {4080, 6960, 2655, 975}, "Regresar", kFont);
    addControls(emblem, institutionLabel, titleLabel, inclinedButton, horizontalButton,
                atwoodButton, backButton);
    for (const Entry& e : kEntries) {
        // Buttons are found by the names the header gives them, so a table entry must match one.
        control<canvas::CommandButton>(e.button).onClick = [this, target = std::string(e.target)] {
            switchTo(target);
        };
    }
}

}  // namespace shell
