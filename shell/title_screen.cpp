// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/title_screen.h"

#include "canvas/layout.h"

namespace shell {

namespace {

// Builds the opening screen and leads from it either out of the program or on to the menu. The
// constructor places the controls, gives the two buttons their handlers and then adds every
// control to the screen; a click runs the matching private method.
canvas::FontSpec titleFont(double sizePt) {
    return {.sizePt = sizePt, .bold = true, .italic = true};
}

}  // namespace

// Works on the caller's own controls, so a change here shows on each screen that uses this
// heading.
void layOutHeading(canvas::Image& emblem, canvas::Label& institutionLabel,
                   canvas::Label& titleLabel) {
    using canvas::layOut;
    layOut(emblem, {4560, 0, 2040, 1800}, "emblem");
    layOut(institutionLabel, {2160, 1920, 6855, 1695}, "Belmira", titleFont(21.75));
    layOut(titleLabel, {2040, 3960, 7095, 1335}, "\"Movarel\"", titleFont(26.25));
    titleLabel.ForeColor = canvas::kBlue;
}

TitleScreen::TitleScreen() : Screen("Form1", "Movarel.") {
    using canvas::layOut;
    layOutHeading(emblem, institutionLabel, titleLabel);
    layOut(authorLabel, {3120, 5640, 4815, 615}, "Vescaran", titleFont(18));
    layOut(exitButton, {600, 6840, 2895, 855}, "Salir", titleFont(15.75));
    layOut(continueButton, {7320, 6840, 2895, 855}, "Continuar", titleFont(15.75));
    // The handlers capture this, so the screen must stay at its address while its buttons can be
    // clicked.
    exitButton.onClick = [this] { onExit(); };
    continueButton.onClick = [this] { onContinue(); };
    addControls(emblem, institutionLabel, titleLabel, authorLabel, exitButton, continueButton);
}

void TitleScreen::onExit() {
    endProgram();
}

void TitleScreen::onContinue() {
    // The menu is found by this string, which must match its screen name.
    switchTo("Form7");
}

}  // namespace shell
