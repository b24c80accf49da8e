#include "shell/menu_screen.h"

#include "shell/title_screen.h"

namespace shell {

MenuScreen::MenuScreen() : Screen("Form7", "Movarel.") {
    layOutHeading(Image1, Label1, Label2);
    const canvas::FontSpec buttonFont{.face = "@Arial Unicode MS", .sizePt = 12, .bold = true};
    struct Entry {
        canvas::CommandButton& button;
        canvas::TwipsRect place;
        const char* caption;
        const char* target;
    };
    for (const Entry& e : {Entry{Command1, {360, 5640, 2655, 975}, "Plano Inclinado", "Form2"},
                           Entry{Command2, {4080, 5640, 2655, 975}, "Plano Horizontal", "Form3"},
                           Entry{Command3, {7920, 5640, 2655, 975}, "Máquina de Atwood", "Form6"},
                           Entry{Command4, {4080, 6960, 2655, 975}, "Regresar", "Form1"}}) {
        e.button.place(e.place);
        e.button.setCaption(e.caption);
        e.button.setFont(buttonFont);
        e.button.onClick = [this, target = std::string(e.target)] { switchTo(target); };
    }
    addControls(Image1, Label1, Label2, Command1, Command2, Command3, Command4);
}

}  // namespace shell
