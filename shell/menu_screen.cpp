// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_screen.h"

#include "shell/title_screen.h"

namespace shell {

namespace {

struct Entry {
    const char* button;
    canvas::TwipsRect place;
    const char* caption;
    const char* target;
};

const Entry kEntries[] = {{"Command1", {360, 5640, 2655, 975}, "Plano Inclinado", "Form2"},
                          {"Command2", {4080, 5640, 2655, 975}, "Plano Horizontal", "Form3"},
                          {"Command3", {7920, 5640, 2655, 975}, "Máquina de Atwood", "Form6"},
                          {"Command4", {4080, 6960, 2655, 975}, "Regresar", "Form1"}};

}  // namespace

const char* menuButtonFor(const std::string& screen) {
    for (const Entry& e : kEntries) {
        if (screen == e.target && screen != "Form1") return e.button;
    }
    return nullptr;
}

MenuScreen::MenuScreen() : Screen("Form7", "Movarel.") {
    layOutHeading(Image1, Label1, Label2);
    addControls(Image1, Label1, Label2, Command1, Command2, Command3, Command4);
    const canvas::FontSpec buttonFont{.face = "@Arial Unicode MS", .sizePt = 12, .bold = true};
    for (const Entry& e : kEntries) {
        auto& button = control<canvas::CommandButton>(e.button);
        button.place(e.place);
        button.setCaption(e.caption);
        button.setFont(buttonFont);
        button.onClick = [this, target = std::string(e.target)] { switchTo(target); };
    }
}

}  // namespace shell
