// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, as JSON, what the simulation screens show after a table of settings reached by the
// keyboard (and one run to its end, with the run's data as the clipboard gets it): every text
// box, label and button caption and the picture's description, what a screen reader says for
// each bar's value and the names the data and the picture are saved under, with the separators
// of two locales; where every control of every screen sits, in device-independent pixels; how
// every caption is fitted; what a table of set-up addresses, good and bad, opens and says it
// left out; and the hint that the picture has a menu. The web page's browser tests press the
// same keys and open the same addresses and compare the page with these texts; a test of this
// build keeps the checked-in copy in web/tests/native_texts.json up to date.
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/caption.h"
#include "canvas/device_pixels.h"
#include "canvas/numbers.h"
#include "lesson/picture_menu_entries.h"
#include "lesson/run_table.h"
#include "run/simulation_screen.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"
#include "tools/opened_program.h"

namespace {

struct Setting {
    const char* bar;
    int value;
};

struct Case {
    const char* screen;
    std::vector<Setting> settings;
    bool run;
};

// Ordinary settings, the ends of every bar, set-ups that cannot move, equal masses, one run.
const std::vector<Case> kCases = {
    {"Form2", {{"HScroll1", 30}}, false},
    {"Form2", {{"HScroll1", 35}, {"HScroll2", 250}}, false},
    {"Form2", {{"HScroll1", 10}, {"HScroll2", 500}}, false},
    {"Form2", {{"HScroll1", 90}, {"HScroll2", 1000}}, false},
    {"Form3", {{"HScroll1", 20}, {"HScroll3", 30}, {"HScroll2", 75}}, false},
    {"Form3", {{"HScroll1", 101}, {"HScroll3", 100}, {"HScroll2", 1}}, false},
    {"Form3", {{"HScroll1", 1}, {"HScroll2", 1}}, false},
    {"Form6", {{"HScroll1", 30}, {"HScroll2", 70}}, false},
    {"Form6", {{"HScroll1", 101}, {"HScroll2", 1}}, false},
    {"Form6", {{"HScroll1", 51}, {"HScroll2", 51}}, false},
    {"Form2", {{"HScroll1", 1}, {"HScroll2", 300}}, false},
    {"Form2", {{"HScroll1", 30}}, true},
};

struct Locale {
    const char* name;
    canvas::NumberLocale separators;
};

const Locale kLocales[] = {{"C", {".", ","}}, {"es", {",", "."}}};

// Keys that bring a bar from wherever it is to `value`: Home, then Page Down and Right arrows.
std::vector<std::string> keysTo(const canvas::HScrollBar& bar, int value) {
    std::vector<std::string> keys{"Home"};
    const int offset = value - bar.Min();
    for (int i = 0; i < offset / bar.LargeChange(); ++i) keys.emplace_back("PageDown");
    const int rest = offset % bar.LargeChange();
    if (rest % bar.SmallChange() != 0) {
        std::fprintf(stderr, "screen_texts: %s cannot reach %d by its steps\n", bar.name().c_str(),
                     value);
        std::exit(1);
    }
    for (int i = 0; i < rest / bar.SmallChange(); ++i) keys.emplace_back("ArrowRight");
    return keys;
}

void press(canvas::HScrollBar& bar, const std::string& key) {
    if (key == "Home") bar.userSetValue(bar.Min());
    if (key == "PageDown") bar.userStepLarge(+1);
    if (key == "ArrowRight") bar.userStepSmall(+1);
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\t') {
            out += "\\t";
            continue;
        }
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Every text the screen shows, in reading order, as JSON members.
std::string textsOf(const canvas::Screen& screen) {
    std::string out;
    auto add = [&out](const std::string& name, const std::string& text) {
        out += (out.empty() ? "" : ", ") + quoted(name) + ": " + quoted(text);
    };
    for (const canvas::Control* control : screen.controls()) {
        switch (control->kind()) {
            case canvas::ControlKind::TextBox:
                add(control->name(), static_cast<const canvas::TextBox*>(control)->Text());
                break;
            case canvas::ControlKind::Label:
                add(control->name(), static_cast<const canvas::Label*>(control)->Caption());
                break;
            case canvas::ControlKind::CommandButton:
                add(control->name(), static_cast<const canvas::CommandButton*>(control)->Caption());
                break;
            case canvas::ControlKind::PictureBox:
                add(control->name(), control->accessibleDescription());
                break;
            default:
                break;
        }
    }
    return "{" + out + "}";
}

// What a screen reader says for each bar's value, as JSON members.
std::string valueTextsOf(const canvas::Screen& screen) {
    std::string out;
    for (const canvas::Control* control : screen.controls()) {
        if (control->kind() != canvas::ControlKind::HScrollBar) continue;
        out += (out.empty() ? "" : ", ") + quoted(control->name()) + ": " +
               quoted(static_cast<const canvas::HScrollBar*>(control)->accessibleValueText());
    }
    return "{" + out + "}";
}

struct Outcome {
    std::string texts;
    std::string valueTexts;
    std::string runData;  // after a run, its table as the clipboard gets it
    std::string files;    // the names its data and its picture are saved under, a JSON list
    int ticks = 0;
};

Outcome play(const Case& c, const std::vector<std::pair<std::string, std::string>>& keys) {
    tools::OpenedProgram program(c.screen);
    canvas::Screen& screen = program.visible();
    for (const auto& [bar, key] : keys) press(screen.control<canvas::HScrollBar>(bar), key);
    Outcome outcome;
    const auto& simulation = dynamic_cast<const canvas::SimulationScreen&>(screen);
    if (c.run) {
        screen.control<canvas::CommandButton>("Command1").click();
        auto& timer = screen.control<canvas::Timer>("Timer1");
        while (timer.ticking()) {
            timer.fire();
            ++outcome.ticks;
        }
        outcome.runData = canvas::tabSeparated(canvas::runTableOf(simulation.runRecord()));
    }
    outcome.texts = textsOf(screen);
    outcome.valueTexts = valueTextsOf(screen);
    outcome.files = "[" + quoted(simulation.fileName(canvas::RunFile::Data)) + ", " +
                    quoted(simulation.fileName(canvas::RunFile::Picture)) + "]";
    return outcome;
}

// The screen at rest after its Load: its bars and the order Tab goes through its controls.
std::string describeScreen(const std::string& name) {
    tools::OpenedProgram program(name);
    const canvas::Screen& screen = program.visible();
    std::string bars, order;
    for (const canvas::Control* control : screen.controls()) {
        const bool focusable = control->kind() == canvas::ControlKind::HScrollBar ||
                               control->kind() == canvas::ControlKind::TextBox ||
                               control->kind() == canvas::ControlKind::CommandButton;
        if (focusable && control->Enabled()) {
            order += (order.empty() ? "" : ", ") + quoted(control->name());
        }
        if (control->kind() != canvas::ControlKind::HScrollBar) continue;
        const auto* bar = static_cast<const canvas::HScrollBar*>(control);
        bars += (bars.empty() ? "" : ",\n") + std::string("        ") + quoted(bar->name()) +
                ": {\"min\": " + std::to_string(bar->Min()) +
                ", \"max\": " + std::to_string(bar->Max()) +
                ", \"small\": " + std::to_string(bar->SmallChange()) +
                ", \"large\": " + std::to_string(bar->LargeChange()) +
                ", \"value\": " + std::to_string(bar->Value()) +
                ", \"name\": " + quoted(bar->accessibleName()) + "}";
    }
    return "    " + quoted(name) + ": {\"caption\": " + quoted(screen.caption()) +
           ", \"tabOrder\": [" + order + "], \"bars\": {\n" + bars + "}}";
}

// Every visible control's place as [left, top, width, height] in device-independent pixels.
std::string placesOf(const std::string& name) {
    const std::unique_ptr<canvas::Screen> screen = shell::makeProgramScreen(name);
    std::string places;
    for (const canvas::Control* control : screen->controls()) {
        if (control->kind() == canvas::ControlKind::Timer) continue;
        const canvas::TwipsRect& g = control->geometry();
        places += (places.empty() ? "" : ", ") + quoted(control->name()) + ": [" +
                  std::to_string(canvas::dipOfTwips(g.left)) + ", " +
                  std::to_string(canvas::dipOfTwips(g.top)) + ", " +
                  std::to_string(canvas::dipOfTwips(g.width)) + ", " +
                  std::to_string(canvas::dipOfTwips(g.height)) + "]";
    }
    return "    " + quoted(name) + ": {" + places + "}";
}

std::string number(double value) {
    char out[32];
    std::snprintf(out, sizeof out, "%.3f", value);
    return out;
}

// Every caption as the core fits it: its size and line height, the top of its lines' block, and
// each line's text, the left end of its pen and the pen's travel.
std::string captionsOf(const std::string& name) {
    const std::unique_ptr<canvas::Screen> screen = shell::makeProgramScreen(name);
    std::string captions;
    for (const canvas::Control* control : screen->controls()) {
        if (!canvas::shownCaption(*control).text) continue;
        const canvas::CaptionLayout layout = canvas::fitCaption(*control);
        std::string lines;
        for (const canvas::CaptionLine& line : layout.lines) {
            lines += (lines.empty() ? "[" : ", [") + quoted(line.text) + ", " + number(line.left) +
                     ", " + number(line.advance) + "]";
        }
        captions += (captions.empty() ? "" : ",\n") + std::string("      ") +
                    quoted(control->name()) + ": {\"size\": " + std::to_string(layout.sizePx) +
                    ", \"lineHeight\": " + std::to_string(layout.lineHeightPx) +
                    ", \"top\": " + number(layout.blockTop) + ", \"lines\": [" + lines + "]}";
    }
    return "    " + quoted(name) + ": {\n" + captions + "}";
}

// Addresses a teacher may write: good ones on each screen, one with accents, capitals and
// escapes, and each kind of fault (no such screen, no such word, out of range, off the steps,
// text for a number, a word given twice, no value).
const char* const kAddresses[] = {
    "#plano-inclinado?angulo=30&friccion=0.2",
    "#plano-horizontal?masa1=20&masa2=75&friccion=0.3",
    "#maquina-de-atwood?masa1=30&masa2=70",
    "#Plano-Inclinado?%C3%81ngulo=45&fricci%C3%B3n=0,25",
    "#plano-vertical?angulo=30",
    "#plano-inclinado?angulo=30&masa1=5",
    "#plano-inclinado?angulo=95&friccion=0.2",
    "#plano-horizontal?masa1=20&friccion=0.305",
    "#maquina-de-atwood?masa1=diez&masa2=40",
    "#plano-inclinado?angulo=30&angulo=40",
    "#plano-inclinado?angulo",
    "#plano-horizontal",
    // Read as written: a second '#', an empty word, a decomposed accent, a NUL and an escape.
    "#plano-inclinado?angulo=40#friccion=0.3",
    "#plano-inclinado?=30",
    "#plano-inclinado?a%CC%81ngulo=30",
    "#plano-inclinado?angulo=3%000&friccion=0.5",
    "#plano-inclinado?angulo%1B%5B31m=30",
};

// What an address opens on a program at its title: the screen, the address it then shows, the
// line that says what was left out and the screen's texts.
std::string linkOf(const char* address) {
    tools::OpenedProgram program("Form1");
    const std::string ignored = shell::ignoredLine(
        shell::openSetup(program.shell, shell::resolveSetup(shell::wordsOfAddress(address))));
    const canvas::Screen& shown = program.visible();
    return "    {\"address\": " + quoted(address) + ", \"screen\": " + quoted(shown.name()) +
           ", \"shown\": " + quoted(shell::setupAddressOf(shown)) +
           ",\n     \"ignored\": " + quoted(ignored) + ",\n     \"texts\": " + textsOf(shown) + "}";
}

}  // namespace

int main() {
    std::string out = "{\n  \"screens\": {\n";
    const char* simulations[] = {"Form2", "Form3", "Form6"};
    for (const char* name : simulations) {
        out += describeScreen(name) + (name == simulations[2] ? "\n" : ",\n");
    }
    out += "  },\n  \"places\": {\n";
    const std::vector<std::string>& names = shell::programScreenNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += placesOf(names[i]) + (i + 1 < names.size() ? ",\n" : "\n");
    }
    out += "  },\n  \"captions\": {\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += captionsOf(names[i]) + (i + 1 < names.size() ? ",\n" : "\n");
    }
    out += "  },\n  \"cases\": [\n";
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const Case& c = kCases[i];
        std::vector<std::pair<std::string, std::string>> keys;
        {
            tools::OpenedProgram program(c.screen);
            for (const Setting& s : c.settings) {
                auto& bar = program.visible().control<canvas::HScrollBar>(s.bar);
                for (const std::string& key : keysTo(bar, s.value)) {
                    keys.emplace_back(s.bar, key);
                    press(bar, key);
                }
            }
        }
        std::string keyList;
        for (const auto& [bar, key] : keys) {
            keyList += (keyList.empty() ? "" : ", ") + std::string("[") + quoted(bar) + ", " +
                       quoted(key) + "]";
        }
        std::string texts, valueTexts, runData, files;
        int ticks = 0;
        for (const Locale& locale : kLocales) {
            canvas::setNumberLocale(locale.separators);
            const Outcome outcome = play(c, keys);
            ticks = outcome.ticks;
            texts += (texts.empty() ? "" : ",\n") + std::string("      ") + quoted(locale.name) +
                     ": " + outcome.texts;
            valueTexts +=
                (valueTexts.empty() ? "" : ", ") + quoted(locale.name) + ": " + outcome.valueTexts;
            files += (files.empty() ? "" : ", ") + quoted(locale.name) + ": " + outcome.files;
            if (c.run) {
                runData += (runData.empty() ? "" : ",\n") + std::string("      ") +
                           quoted(locale.name) + ": " + quoted(outcome.runData);
            }
        }
        out += "    {\"screen\": " + quoted(c.screen) + ", \"run\": " + (c.run ? "true" : "false") +
               ", \"ticks\": " + std::to_string(ticks) + ",\n     \"keys\": [" + keyList +
               "],\n     \"texts\": {\n" + texts + "},\n     \"valueTexts\": {" + valueTexts + "}" +
               ",\n     \"files\": {" + files + "}" +
               (c.run ? ",\n     \"runData\": {\n" + runData + "}" : std::string()) + "}" +
               (i + 1 < kCases.size() ? ",\n" : "\n");
    }
    out += "  ],\n  \"links\": [\n";
    canvas::setNumberLocale(kLocales[0].separators);
    for (std::size_t i = 0; i < std::size(kAddresses); ++i) {
        out += linkOf(kAddresses[i]) + (i + 1 < std::size(kAddresses) ? ",\n" : "\n");
    }
    out += "  ],\n  \"locales\": {";
    for (const Locale& locale : kLocales) {
        out += std::string(locale.name == kLocales[0].name ? "" : ", ") + quoted(locale.name) +
               ": {\"decimal\": " + quoted(locale.separators.decimalSeparator) +
               ", \"group\": " + quoted(locale.separators.groupSeparator) + "}";
    }
    out += "},\n  \"menuHint\": " + quoted(canvas::kPictureMenuHint) + "\n}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
