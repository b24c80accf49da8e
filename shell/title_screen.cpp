// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/title_screen.h"

namespace shell {

namespace {

canvas::FontSpec titleFont(double sizePt) {
    return {.face = "Arial Unicode MS", .sizePt = sizePt, .bold = true, .italic = true};
}

}  // namespace

void layOutHeading(canvas::Image& image1, canvas::Label& label1, canvas::Label& label2) {
    image1.place({4560, 0, 2040, 1800});
    image1.pictureName = "emblem";
    label1.place({2160, 1920, 6855, 1695});
    label1.setCaption("Belmira");
    label1.setFont(titleFont(21.75));
    label2.place({2040, 3960, 7095, 1335});
    label2.setCaption("\"Movarel\"");
    label2.setFont(titleFont(26.25));
    label2.ForeColor = canvas::kBlue;
}

TitleScreen::TitleScreen() : Screen("Form1", "Movarel.") {
    layOutHeading(Image1, Label1, Label2);
    Label3.place({3120, 5640, 4815, 615});
    Label3.setCaption("Vescaran");
    Label3.setFont(titleFont(18));
    Command1.place({600, 6840, 2895, 855});
    Command1.setCaption("Salir");
    Command1.setFont(titleFont(15.75));
    Command2.place({7320, 6840, 2895, 855});
    Command2.setCaption("Continuar");
    Command2.setFont(titleFont(15.75));
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    addControls(Image1, Label1, Label2, Label3, Command1, Command2);
}

void TitleScreen::Command1_Click() {
    endProgram();
}

void TitleScreen::Command2_Click() {
    switchTo("Form7");
}

}  // namespace shell
