// SPDX-License-Identifier: GPL-3.0-or-later
// A set-up in words: which simulation, and where its bars stand in the units the student reads
// beside them. The web page's address carries it (#plano-inclinado?angulo=30&friccion=0.2), the
// desktop program's command line takes the same words (movarel plano-inclinado angulo=30
// friccion=0.2). Opening one goes through the menu to the screen as the student does, the screen
// made afresh, then moves each named bar there through the bar's user path, so its Change
// handler runs: the same words show the same set-up whatever was shown before.
// Whatever cannot apply is left out with a reason in Spanish, and the rest applies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "canvas/screen.h"
#include "lesson/link_words.h"

namespace shell {

class Shell;

// Each simulation declares how the words name it and its bars, beside its bars' ranges.
using canvas::LinkBar;
using canvas::LinkScreen;

// The three simulations' declarations, in the menu's order, which the reasons list them in.
const std::vector<LinkScreen>& linkScreens();

// The words of a set-up as given, before anything is checked.
struct SetupWords {
    std::string screen;              // "plano-inclinado"
    std::vector<std::string> items;  // "angulo=30", "friccion=0.2"
    std::string whole;               // everything, for saying that it all was left out
};

// From an address: "#plano-inclinado?angulo=30&friccion=0.2", with or without its '#', or a whole
// web address whose fragment that is; percent escapes are decoded after the split.
SetupWords wordsOfAddress(std::string_view address);
// From the command line after the program's name: "plano-inclinado", "angulo=30"... One argument
// holding a '#' or a '?' is an address.
SetupWords wordsOfArguments(const std::vector<std::string>& arguments);

// A set-up checked against the screen's bars.
struct SetupRequest {
    const LinkScreen* screen = nullptr;  // null: nothing to open
    struct Position {
        const LinkBar* bar;
        int value;  // the bar's position
    };
    std::vector<Position> positions;
    // One phrase for each word left out, with the reason: "«angulo=95» se ignora: angulo va de
    // 0 a 90 grados".
    std::vector<std::string> ignored;
};

// Words match with or without accents and capitals; a number takes a point or a comma.
SetupRequest resolveSetup(const SetupWords& words);

// Shows the request's screen by its buttons (a simulation's "Regresar", the title's "Continuar",
// the menu's button) as a fresh program does, its own screen too when it is shown: a run in
// progress stops as Regresar stops it, and the screen is made anew, so that a bar the words do
// not name (every bar, for words naming only the screen) stands at its opening value. Then it
// moves each named bar to its position in the screen's reading order. Returns what was left out.
std::vector<std::string> openSetup(Shell& shell, const SetupRequest& request);

// The shown set-up as an address after its '#', every bar named: "plano-inclinado?angulo=30&
// friccion=0.2"; empty for a screen that is not a simulation.
std::string setupAddressOf(const canvas::Screen& screen);
// The same as command-line words: "plano-inclinado angulo=30 friccion=0.2".
std::string setupArgumentsOf(const canvas::Screen& screen);

// The phrases in one line, joined by "; ", with a final stop; empty when there are none.
std::string ignoredLine(const std::vector<std::string>& ignored);

}  // namespace shell
