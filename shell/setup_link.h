// SPDX-License-Identifier: GPL-3.0-or-later
// A set-up in words: which simulation, and where its bars stand in the units the student reads
// beside them. The web page's address carries it (#plano-inclinado?angulo=30&friccion=0.2), the
// desktop program's command line takes the same words (movarel plano-inclinado angulo=30
// friccion=0.2). Opening one goes through the menu to the screen as the student does, the screen
// made afresh, then moves each named bar there through the bar's user path, so its Change
// handler runs: the same words show the same set-up whatever was shown before.
// Whatever cannot apply is left out with a reason in Spanish, and the rest applies. The words are
// read as written: a control character, a second '#' or a missing name has its own reason, and
// what the reasons repeat of the words shows their control characters escaped, so that the
// reasons stay one line that no input can end or fake.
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
    std::string screen;                // "plano-inclinado"
    std::vector<std::string> items;    // "angulo=30", "friccion=0.2"
    std::string whole;                 // everything, for saying that it all was left out
    std::vector<std::string> options;  // "-x": command-line options the program does not have
};

// From an address: "#plano-inclinado?angulo=30&friccion=0.2", with or without its '#', or a whole
// web address whose fragment that is; percent escapes are decoded after the split. The fragment
// begins after the first '#', and a '#' after it is a character of the words (the reasons say
// that it does not belong there): the text before the first '#' is a web address to skip only
// when it holds a '/' before any '?', as every page's address does and no set-up does.
SetupWords wordsOfAddress(std::string_view address);

// What a command line asks for, from its first option that asks for something else than a
// set-up; options end at "--".
enum class CommandLineAsk { kSetup, kHelp, kVersion };
CommandLineAsk commandLineAsk(const std::vector<std::string>& arguments);
// From the command line after the program's name: "plano-inclinado", "angulo=30"... Before "--",
// an argument that starts with '-' (other than "-") is an option; after it every argument is
// words. An argument holding spaces is as many words as it holds, and the only argument holding a
// '#' or a '?' is an address.
SetupWords wordsOfArguments(const std::vector<std::string>& arguments);

// The command line's use, in Spanish, for --help: how it is written, its options, and every
// screen with its words, each word's range and step as the screen's bars have them.
std::string commandLineUsage();

// What a set-up left out, one phrase for each word with the reason: "«angulo=95» se ignora:
// angulo va de 0 a 90 grados". Bounded whatever the words: it keeps the first kNamed phrases,
// each repeating at most kEchoed characters of what was written ("«abc…» se ignora: ..."), and
// counts the rest. What a phrase repeats has its control characters written as C and the
// shell's $'...' write them: one below U+0080, or DEL, as \x and two hex digits ("\x0A"), one of
// U+0080 to U+009F as \u and four ("\u009B"), and a byte that is no part of UTF-8 as \x and its
// value.
struct IgnoredWords {
    static constexpr std::size_t kNamed = 3;
    static constexpr std::size_t kEchoed = 30;
    std::vector<std::string> named;
    std::size_t more = 0;

    void add(std::string phrase);
    bool empty() const { return named.empty(); }
    std::size_t size() const { return named.size() + more; }
};

// A set-up checked against the screen's bars.
struct SetupRequest {
    const LinkScreen* screen = nullptr;  // null: nothing to open
    struct Position {
        const LinkBar* bar;
        int value;  // the bar's position
    };
    std::vector<Position> positions;
    IgnoredWords ignored;
};

// Words match with or without accents and capitals, an accent written as a letter followed by a
// combining mark too; a number takes a point or a comma.
SetupRequest resolveSetup(const SetupWords& words);

// Shows the request's screen by its buttons (a simulation's "Regresar", the title's "Continuar",
// the menu's button) as a fresh program does, its own screen too when it is shown: a run in
// progress stops as Regresar stops it, and the screen is made anew, so that a bar the words do
// not name (every bar, for words naming only the screen) stands at its opening value. Then it
// moves each named bar to its position in the screen's reading order. Returns what was left out.
IgnoredWords openSetup(Shell& shell, const SetupRequest& request);

// The shown set-up as an address after its '#', every bar named: "plano-inclinado?angulo=30&
// friccion=0.2"; empty for a screen that is not a simulation.
std::string setupAddressOf(const canvas::Screen& screen);
// The same as command-line words: "plano-inclinado angulo=30 friccion=0.2".
std::string setupArgumentsOf(const canvas::Screen& screen);

// The desktop's link to a set-up, which the desktop file registers the program for: the scheme,
// then the address's words ("movarel:plano-inclinado?angulo=30&friccion=0.2"). Given as the one
// argument, by a browser, a PDF viewer or xdg-open, it opens that set-up.
inline constexpr std::string_view kLinkScheme = "movarel:";
// Empty for a screen that is not a simulation.
std::string setupLinkOf(const canvas::Screen& screen);

// The phrases in one line, joined by "; ", then how many more were left out, with a final stop;
// empty when there are none.
std::string ignoredLine(const IgnoredWords& ignored);

}  // namespace shell
