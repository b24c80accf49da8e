// SPDX-License-Identifier: GPL-3.0-or-later
// A set-up in words on the whole program: opened from the title through the menu, written back,
// and opened again in a fresh program to the same texts, bars and picture; the words of every
// bar position against the text the screen writes beside the bar; and every kind of bad input,
// with the rest applied and the one line that says what was left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "canvas/pixels/pixel_surface.h"
#include "run/simulation_screen.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"
#include "tests/support/driving.h"
#include "tests/support/picture_host.h"
#include "tests/support/pixel_pictures.h"

namespace {

using testing_support::barValues;

// The whole program at the title, its pictures in pixel buffers.
struct Program {
    Program() {
        // The screens have to be registered before `start` can show one of them by name.
        shell::addProgramScreens(shell);
        shell.start("Form1");
    }
    // The reference belongs to the screen visible at the time of the call. One kept across a later
    // opening still means the old screen, so call this again to get the new one.
    canvas::Screen& shown() const { return *shell.visible(); }
    // What opening the words leaves out, in one line.
    std::string open(const shell::SetupWords& words) {
        // The words are first resolved to a screen and bar positions, then applied through the
        // shell; what either step leaves out ends up in the line. It is empty when everything was
        // applied.
        return shell::ignoredLine(shell::openSetup(shell, shell::resolveSetup(words)));
    }
    std::string openAddress(const std::string& address) {
        return open(shell::wordsOfAddress(address));
    }

    // Declared before `shell`, which is constructed from it: members are built in this order and
    // destroyed in the reverse, so the host is there for the shell's whole life.
    testing_support::PictureHost<canvas::pixels::PixelSurface> host;
    shell::Shell shell{host};
};

// Every text a screen shows, in reading order.
std::vector<std::string> textsOf(const canvas::Screen& screen) {
    std::vector<std::string> texts;
    for (const canvas::Control* c : screen.controls()) {
        // The controls are of many kinds behind one base pointer; the cast yields null for those
        // that are not text boxes, and they are skipped.
        if (const auto* box = dynamic_cast<const canvas::TextBox*>(c)) texts.push_back(box->Text());
    }
    return texts;
}

void expectSameScreen(Program& a, Program& b) {
    // Bars and texts of two different screens cannot be compared usefully, so a difference in name
    // ends the function here. It does not end the test that called it.
    ASSERT_EQ(a.shown().name(), b.shown().name());
    EXPECT_EQ(barValues(a.shown()), barValues(b.shown()));
    EXPECT_EQ(textsOf(a.shown()), textsOf(b.shown()));
    const auto* pictureA = a.host.picture(a.shown());
    const auto* pictureB = b.host.picture(b.shown());
    // Both pictures are dereferenced next, so a missing one must stop the function first.
    ASSERT_TRUE(pictureA && pictureB);
    EXPECT_EQ(testing_support::differingPixels(*pictureA, *pictureB), 0);
}

class SetupLink : public ::testing::Test {
  protected:
    // The expected addresses have a decimal point, and one test compares them with the texts in
    // the boxes, so the boxes must use the point too.
    void SetUp() override { canvas::setNumberLocale({".", ","}); }
    void TearDown() override { canvas::setNumberLocale({}); }
};

TEST_F(SetupLink, OpensTheScreenThroughTheMenuAndWritesTheSameWordsBack) {
    struct Case {
        const char* address;
        const char* screen;
        std::vector<int> bars;  // in reading order
        // Names every bar, even those the address left out, in a fixed order whatever the order
        // given.
        const char* written;
    };
    // Mass positions are one above the kilograms, so 20 kg is 21. Friction counts thousandths on
    // the inclined plane (0.2 is 200) and hundredths on the horizontal one (0.35 is 35). A bar not
    // mentioned keeps its position from loading, such as 51 for 50 kg. The last address shows that
    // capitals, accents, percent-encoding, a decimal comma and text before the '#' are accepted.
    const Case cases[] = {
        {"#plano-inclinado?angulo=30&friccion=0.2",
         "Form2",
         {30, 200},
         "plano-inclinado?angulo=30&friccion=0.2"},
        {"#plano-inclinado?friccion=1&angulo=90",
         "Form2",
         {90, 1000},
         "plano-inclinado?angulo=90&friccion=1"},
        {"#plano-inclinado?angulo=45", "Form2", {45, 0}, "plano-inclinado?angulo=45&friccion=0"},
        {"#plano-inclinado", "Form2", {0, 0}, "plano-inclinado?angulo=0&friccion=0"},
        {"#plano-horizontal?masa1=20&masa2=0&friccion=0.35",
         "Form3",
         {21, 35, 1},
         "plano-horizontal?masa1=20&masa2=0&friccion=0.35"},
        {"#plano-horizontal?friccion=0.5",
         "Form3",
         {51, 50, 51},
         "plano-horizontal?masa1=50&masa2=50&friccion=0.5"},
        {"#maquina-de-atwood?masa1=100&masa2=1",
         "Form6",
         {101, 2},
         "maquina-de-atwood?masa1=100&masa2=1"},
        {"#maquina-de-atwood?masa1=0&masa2=0",
         "Form6",
         {1, 1},
         "maquina-de-atwood?masa1=0&masa2=0"},
        {"https://escuela.example/movarel/#Plano-Inclinado?%C3%81ngulo=12&fricci%C3%B3n=0,05",
         "Form2",
         {12, 50},
         "plano-inclinado?angulo=12&friccion=0.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Program first;
        EXPECT_EQ(first.openAddress(c.address), "");
        ASSERT_EQ(first.shown().name(), c.screen);
        EXPECT_EQ(barValues(first.shown()), c.bars);
        // By the real path: the title and the menu were shown on the way.
        for (const char* passed : {"Form1", "Form7"}) {
            // The pointer is tested first, because a screen that was never visited may have no
            // instance.
            EXPECT_TRUE(first.shell.instance(passed) && first.shell.instance(passed)->loaded());
        }
        const std::string written = shell::setupAddressOf(first.shown());
        EXPECT_EQ(written, c.written);

        // A fresh program for each way back, so nothing left over from the first one can make the
        // screens agree.
        Program second;
        EXPECT_EQ(second.openAddress("#" + written), "");
        expectSameScreen(first, second);

        Program third;
        const std::string arguments = shell::setupArgumentsOf(first.shown());
        std::vector<std::string> words;
        // Splits at single spaces. For "a b", of size 3, it takes "a" from 0 to 1 and "b" from 2
        // to 3; then `at` is 4 and the loop ends. Taking the smaller of `find` and the size turns
        // "not found" into the end of the text, so the last word is kept.
        for (std::size_t at = 0, next; at <= arguments.size(); at = next + 1) {
            next = std::min(arguments.find(' ', at), arguments.size());
            words.push_back(arguments.substr(at, next - at));
        }
        EXPECT_EQ(third.open(shell::wordsOfArguments(words)), "");
        expectSameScreen(first, third);
    }
}

TEST_F(SetupLink, TheStudentsSetUpOpensAgainToTheSameTextsAndPicture) {
    // The student's own moves, on a screen whose texts depend only on where the bars end. (A run
    // leaves its time and distance, which are no part of a set-up.)
    Program student;
    student.shown().control<canvas::CommandButton>("Command2").click();  // Continuar
    student.shown().control<canvas::CommandButton>("Command1").click();  // Plano Inclinado
    canvas::Screen& screen = student.shown();
    auto& angle = screen.control<canvas::HScrollBar>("HScroll1");
    auto& friction = screen.control<canvas::HScrollBar>("HScroll2");
    // The bars go there and back, in large and small steps, the friction first. The opened program
    // jumps straight to the final positions, so any text that depended on the way there would
    // differ.
    friction.userSetValue(400);
    angle.userSetValue(90);
    angle.userSetValue(70);
    angle.userStepLarge(-1);
    friction.userStepSmall(-1);

    Program opened;
    // The address is the one thing passed from the student's program to the new one.
    EXPECT_EQ(opened.openAddress(shell::setupAddressOf(screen)), "");
    expectSameScreen(student, opened);
}

TEST_F(SetupLink, OpensFromAnyScreenAsAFreshProgramDoesAndStopsARunAsRegresarDoes) {
    struct Case {
        const char* before;  // opened first
        bool run;            // then a run started, three ticks in
        const char* address;
    };
    const Case cases[] = {
        // Only the screen: every bar back at its opening value.
        {"#plano-horizontal?masa1=0&masa2=100", false, "#plano-horizontal"},
        {"#plano-inclinado?angulo=30&friccion=0.2", false, "#plano-inclinado"},
        {"#maquina-de-atwood?masa1=3&masa2=100", true, "#maquina-de-atwood"},
        // A bar not named stands at its opening value, not where it was.
        {"#plano-horizontal?masa1=0&masa2=100&friccion=0.2", true, "#plano-horizontal?masa1=10"},
        // From another screen, to one left earlier with other values.
        {"#plano-horizontal?masa2=100|#maquina-de-atwood?masa1=30&masa2=70", true,
         "#plano-horizontal?friccion=0.1"},
        {"#plano-inclinado?angulo=60", true, "#plano-horizontal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.address);
        Program program;
        const std::string before = c.before;
        for (std::size_t at = 0, next; at <= before.size(); at = next + 1) {
            next = std::min(before.find('|', at), before.size());
            EXPECT_EQ(program.openAddress(before.substr(at, next - at)), "");
        }
        canvas::Screen& left = program.shown();
        if (c.run) {
            left.control<canvas::CommandButton>("Command1").click();  // Iniciar Movimiento
            for (int i = 0; i < 3; ++i) left.control<canvas::Timer>("Timer1").fire();
            ASSERT_TRUE(left.control<canvas::Timer>("Timer1").ticking());
        }
        const std::string leftName = left.name();
        EXPECT_EQ(program.openAddress(c.address), "");
        if (leftName != program.shown().name()) {
            // The screen left is kept, as its Regresar leaves it.
            const canvas::Screen* kept = program.shell.instance(leftName);
            ASSERT_NE(kept, nullptr);
            EXPECT_FALSE(kept->control<canvas::Timer>("Timer1").ticking());
        }
        EXPECT_FALSE(program.shown().control<canvas::Timer>("Timer1").ticking());
        Program fresh;
        EXPECT_EQ(fresh.openAddress(c.address), "");
        expectSameScreen(program, fresh);
        EXPECT_EQ(shell::setupAddressOf(program.shown()), shell::setupAddressOf(fresh.shown()));
    }
}

TEST_F(SetupLink, EveryBarPositionReadsAsTheTextTheScreenWritesBesideIt) {
    for (const shell::LinkScreen& link : shell::linkScreens()) {
        Program program;
        // Without any values, just the screen's word: it opens with the bars where loading puts
        // them.
        program.openAddress(std::string("#") + link.word);
        canvas::Screen& screen = program.shown();
        for (const shell::LinkBar& bar : link.bars) {
            auto& model = screen.control<canvas::HScrollBar>(bar.bar);
            // The box beside the bar: the next text box in reading order.
            const canvas::TextBox* box = nullptr;
            bool past = false;
            for (const canvas::Control* c : screen.controls()) {
                // Set at the bar itself, which is no text box, so the search goes on to the
                // controls after it. `box` is overwritten with null at each one that does not fit,
                // and is still null if none does.
                if (c == &model) past = true;
                if (past && (box = dynamic_cast<const canvas::TextBox*>(c))) break;
            }
            ASSERT_NE(box, nullptr);
            for (int position = model.Min(); position <= model.Max(); ++position) {
                // The screen rewrites the box in response to the move, so the address and the box
                // are both read only afterwards.
                testing_support::moveBar(model, position);
                const std::string address = shell::setupAddressOf(screen);
                const std::string word = std::string(bar.word) + "=";
                const std::size_t at = address.find(word) + word.size();
                // In "plano-inclinado?angulo=30&friccion=0.2" the value of angulo starts at 23 and
                // the '&' is at 25, giving "30". The last bar has no '&' after it; the count is
                // then huge and `substr` stops at the end of the text.
                ASSERT_EQ(address.substr(at, address.find('&', at) - at), box->Text())
                    << link.word << " " << bar.word << " at " << position;
            }
        }
    }
}

// Words given on a fresh program's command line: the screen shown afterwards, its bars in reading
// order (none: not looked at) and the line that says what was left out.
struct OpenCase {
    std::vector<std::string> arguments;  // one argument with '#' or '?' is an address
    const char* screen;
    std::vector<int> bars;
    const char* line;
};

void expectOpens(const OpenCase& c) {
    std::string given;
    for (const std::string& a : c.arguments) given += a + " ";
    SCOPED_TRACE(given);
    Program program;
    EXPECT_EQ(program.open(shell::wordsOfArguments(c.arguments)), c.line);
    EXPECT_EQ(program.shown().name(), c.screen);
    if (!c.bars.empty()) {
        EXPECT_EQ(barValues(program.shown()), c.bars);
    }
}

TEST_F(SetupLink, BadWordsAreLeftOutWithTheirReasonAndTheRestApplies) {
    const OpenCase cases[] = {
        {{"plano-curvo", "angulo=30"},
         "Form1",
         {},
         "«plano-curvo angulo=30» se ignora: plano-curvo no es una pantalla (son plano-inclinado, "
         "plano-horizontal y maquina-de-atwood)."},
        {{"#plano-curvo?angulo=30"},
         "Form1",
         {},
         "«plano-curvo?angulo=30» se ignora: plano-curvo no es una pantalla (son plano-inclinado, "
         "plano-horizontal y maquina-de-atwood)."},
        {{"angulo=30"},
         "Form1",
         {},
         "«angulo=30» se ignora: falta la pantalla (plano-inclinado, plano-horizontal o "
         "maquina-de-atwood)."},
        {{"plano-inclinado", "color=rojo", "angulo=30"},
         "Form2",
         {30, 0},
         "«color=rojo» se ignora: plano-inclinado no tiene color (tiene angulo y friccion)."},
        {{"maquina-de-atwood", "friccion=0.1", "masa2=7"},
         "Form6",
         {51, 8},
         "«friccion=0.1» se ignora: maquina-de-atwood no tiene friccion (tiene masa1 y masa2)."},
        {{"plano-inclinado", "angulo=95", "friccion=0.5"},
         "Form2",
         {0, 500},
         "«angulo=95» se ignora: angulo va de 0 a 90 grados."},
        {{"plano-inclinado", "angulo=-1"},
         "Form2",
         {0, 0},
         "«angulo=-1» se ignora: angulo va de 0 a 90 grados."},
        {{"#plano-inclinado?friccion=1.0005&angulo=40"},
         "Form2",
         {40, 0},
         "«friccion=1.0005» se ignora: friccion va de 0 a 1."},
        {{"plano-horizontal", "masa1=101"},
         "Form3",
         {51, 0, 51},
         "«masa1=101» se ignora: masa1 va de 0 a 100 kg."},
        {{"plano-horizontal", "masa2=99999999999999999999"},
         "Form3",
         {51, 0, 51},
         "«masa2=99999999999999999999» se ignora: masa2 va de 0 a 100 kg."},
        {{"plano-inclinado", "angulo=30.5", "friccion=0.25"},
         "Form2",
         {0, 250},
         "«angulo=30.5» se ignora: angulo va de 1 en 1 grados."},
        {{"plano-inclinado", "friccion=0.0005"},
         "Form2",
         {0, 0},
         "«friccion=0.0005» se ignora: friccion va de 0.001 en 0.001."},
        {{"plano-horizontal", "friccion=0.255", "masa1=3"},
         "Form3",
         {4, 0, 51},
         "«friccion=0.255» se ignora: friccion va de 0.01 en 0.01."},
        {{"maquina-de-atwood", "masa1=4.5"},
         "Form6",
         {51, 51},
         "«masa1=4.5» se ignora: masa1 va de 1 en 1 kg."},
        {{"plano-inclinado", "angulo=treinta", "friccion=0.3"},
         "Form2",
         {0, 300},
         "«angulo=treinta» se ignora: angulo lleva un número de 0 a 90 grados."},
        {{"plano-inclinado", "angulo=", "friccion=1e-1"},
         "Form2",
         {0, 0},
         "«angulo=» se ignora: angulo lleva un número de 0 a 90 grados; «friccion=1e-1» se "
         "ignora: friccion lleva un número de 0 a 1."},
        {{"plano-inclinado", "angulo"},
         "Form2",
         {0, 0},
         "«angulo» se ignora: falta «=» y el valor."},
        {{"plano-inclinado", "angulo=20", "angulo=40"},
         "Form2",
         {20, 0},
         "«angulo=40» se ignora: angulo ya se dio antes."},
        {{"plano-inclinado", "plano-horizontal", "angulo=10"},
         "Form2",
         {10, 0},
         "«plano-horizontal» se ignora: se abre una sola pantalla."},
        {{"#plano-inclinado?angulo=20&&friccion=0.1&"}, "Form2", {20, 100}, ""},
        {{}, "Form1", {}, ""},
        {{"#"}, "Form1", {}, ""},
    };
    for (const OpenCase& c : cases) expectOpens(c);
}

TEST_F(SetupLink, TheWordsAndNumbersAreReadToTheirEdges) {
    // Each case is one edge of reading: the screen and the bars it leaves, and what is left out.
    const OpenCase cases[] = {
        // Capitals are read as small letters, A among them.
        {{"#PLANO-INCLINADO?ANGULO=30&FRICCION=0,2"}, "Form2", {30, 200}, ""},
        {{"MAQUINA-DE-ATWOOD", "MASA1=7"}, "Form6", {8, 51}, ""},
        // An escape that ends the address is decoded as any other.
        {{"#plano-inclinado?friccion=0.2&angulo=3%30"}, "Form2", {30, 200}, ""},
        {{"#plano-inclinado?angulo=%33%30"}, "Form2", {30, 0}, ""},
        // One argument with a '?' and no '#' is an address too.
        {{"plano-inclinado?angulo=30&friccion=0.1"}, "Form2", {30, 100}, ""},
        // Minus nought is nought.
        {{"plano-inclinado", "angulo=-0", "friccion=-0,000"}, "Form2", {0, 0}, ""},
        {{"#maquina-de-atwood?masa1=-0&masa2=5"}, "Form6", {1, 6}, ""},
        // A number has one separator at most, a point or a comma.
        {{"plano-inclinado", "angulo=30.0.0", "friccion=0,1.5"},
         "Form2",
         {0, 0},
         "«angulo=30.0.0» se ignora: angulo lleva un número de 0 a 90 grados; «friccion=0,1.5» "
         "se ignora: friccion lleva un número de 0 a 1."},
        {{"plano-horizontal", "masa1=3..", "masa2=4"},
         "Form3",
         {51, 0, 5},
         "«masa1=3..» se ignora: masa1 lleva un número de 0 a 100 kg."},
    };
    for (const OpenCase& c : cases) expectOpens(c);
}

TEST_F(SetupLink, AddressesAreReadAsWrittenTheSameOnThePageAndOnTheCommandLine) {
    // Each address as a link gives it, as the page hands its fragment over (without the '#'),
    // and as the command line's one argument: the same screen, bars and line.
    const OpenCase cases[] = {
        // A control character leaves its word out, and the line shows it escaped.
        {{"#plano-inclinado?angulo=30%00&friccion=0.2"},
         "Form2",
         {0, 200},
         "«angulo=30\\x00» se ignora: \\x00 es un carácter de control."},
        {{"#plano-inclinado%0A?angulo=30"},
         "Form1",
         {},
         "«plano-inclinado\\x0A?angulo=30» se ignora: \\x0A es un carácter de control."},
        {{"#plano-horizontal?masa1=3%1B[2K&masa2=%7F4&friccion=0.1%C2%9B"},
         "Form3",
         {51, 0, 51},
         "«masa1=3\\x1B[2K» se ignora: \\x1B es un carácter de control; «masa2=\\x7F4» se "
         "ignora: \\x7F es un carácter de control; «friccion=0.1\\u009B» se ignora: \\u009B es un "
         "carácter de control."},
        // A byte that is no part of UTF-8 is shown by its value.
        {{"#plano-inclinado?%FFangulo=30&angulo=%E1%BF"},
         "Form2",
         {0, 0},
         "«\\xFFangulo=30» se ignora: plano-inclinado no tiene \\xFFangulo (tiene angulo y "
         "friccion); «angulo=\\xE1\\xBF» se ignora: angulo lleva un número de 0 a 90 grados."},
        // A second '#' belongs to the words, which it spoils.
        {{"#plano-inclinado?angulo=40#friccion=0.3"},
         "Form2",
         {0, 0},
         "«angulo=40#friccion=0.3» se ignora: un «#» va solo delante de la pantalla (las "
         "palabras van separadas por «&»)."},
        {{"#plano-inclinado?friccion=0.3&angulo=40#"},
         "Form2",
         {0, 300},
         "«angulo=40#» se ignora: un «#» va solo delante de la pantalla (las palabras van "
         "separadas por «&»)."},
        {{"#maquina-de-atwood#masa1=40"},
         "Form1",
         {},
         "«maquina-de-atwood#masa1=40» se ignora: un «#» va solo delante de la pantalla (las "
         "palabras van separadas por «&»)."},
        // A word with no name.
        {{"#plano-inclinado?=30&friccion=0.1"},
         "Form2",
         {0, 100},
         "«=30» se ignora: falta la palabra antes de «=» (angulo o friccion)."},
        {{"#maquina-de-atwood?masa1=5&="},
         "Form6",
         {6, 51},
         "«=» se ignora: falta la palabra antes de «=» (masa1 o masa2)."},
        // Accents written as a letter and a combining mark are the accented letters.
        {{"#plano-inclinado?a%CC%81ngulo=30&FRICCIO%CC%81N=0,2"}, "Form2", {30, 200}, ""},
        {{"#ma%CC%81quina-de-atwood?masa1=3"}, "Form6", {4, 51}, ""},
        // A tilde is no accent of the n: the word is another, and it is shown as written.
        {{"#plano-inclinado?an%CC%83gulo=30"},
         "Form2",
         {0, 0},
         "«an\xCC\x83gulo=30» se ignora: plano-inclinado no tiene an\xCC\x83gulo (tiene angulo "
         "y friccion)."},
    };
    for (const OpenCase& c : cases) {
        expectOpens(c);
        const std::string address = c.arguments[0];
        Program linked, page;
        SCOPED_TRACE(address);
        EXPECT_EQ(linked.openAddress(address), c.line);
        EXPECT_EQ(page.openAddress(address.substr(1)), c.line);
        EXPECT_EQ(page.shown().name(), c.screen);
    }
}

TEST_F(SetupLink, TheLineStaysShortWhateverTheAddress) {
    // The first three phrases, then how many more; each repeats at most 30 characters of what
    // was written, counted as characters, not bytes, and cut before any escape.
    std::string many = "#plano-inclinado?";
    for (int i = 0; i < 10; ++i) {
        // Piece by piece: GCC 12 warns falsely of an overlap in `"x" + text` at -O3.
        many += 'x';
        many += std::to_string(i);
        many += "=1&";
    }
    const std::string longWord(1000000, 'x');
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xC3\xB1";  // ñ
    const struct {
        std::string address;
        std::string line;
    } cases[] = {
        {many,
         "«x0=1» se ignora: plano-inclinado no tiene x0 (tiene angulo y friccion); «x1=1» se "
         "ignora: plano-inclinado no tiene x1 (tiene angulo y friccion); «x2=1» se ignora: "
         "plano-inclinado no tiene x2 (tiene angulo y friccion); y 7 palabras más se ignoran."},
        {"#plano-inclinado?a=1&b=2&c=3&angulo=95",
         "«a=1» se ignora: plano-inclinado no tiene a (tiene angulo y friccion); «b=2» se "
         "ignora: plano-inclinado no tiene b (tiene angulo y friccion); «c=3» se ignora: "
         "plano-inclinado no tiene c (tiene angulo y friccion); y 1 palabra más se ignora."},
        {"#plano-inclinado?angulo=" + longWord,
         "«angulo=" + std::string(23, 'x') +
             "…» se ignora: angulo lleva un número de 0 a 90 grados."},
        {"#" + longWord,
         "«" + std::string(30, 'x') + "…» se ignora: " + std::string(30, 'x') +
             "… no es una pantalla (son plano-inclinado, plano-horizontal y maquina-de-atwood)."},
        {"#plano-inclinado?" + accents + "=1",
         "«" + accents.substr(0, 60) + "…» se ignora: plano-inclinado no tiene " +
             accents.substr(0, 60) + "… (tiene angulo y friccion)."},
        {"#plano-inclinado?" + std::string(29, 'x') + "%1B%1B=1",
         "«" + std::string(29, 'x') + "\\x1B…» se ignora: \\x1B es un carácter de control."},
    };
    for (const auto& c : cases) {
        Program program;
        SCOPED_TRACE(c.address.substr(0, 80));
        EXPECT_EQ(program.openAddress(c.address), c.line);
    }
    // What is kept does not grow with the words.
    std::string thousands = "plano-inclinado";
    for (int i = 0; i < 100000; ++i) thousands += " x=" + longWord.substr(0, 100);
    const shell::SetupRequest request =
        shell::resolveSetup(shell::wordsOfArguments(std::vector<std::string>{thousands}));
    EXPECT_EQ(request.ignored.named.size(), 3u);
    EXPECT_EQ(request.ignored.more, 99997u);
    for (const std::string& phrase : request.ignored.named) EXPECT_LT(phrase.size(), 200u);
}

TEST_F(SetupLink, AWholeWebAddressGivesItsFragmentWhateverTheFragmentHolds) {
    struct Case {
        const char* address;
        const char* line;
    };
    const Case cases[] = {
        {"https://escuela.example/movarel/?v=2#plano-inclinado?friccion=0.1&angulo=40#friccion=0.3",
         "«angulo=40#friccion=0.3» se ignora: un «#» va solo delante de la pantalla (las palabras "
         "van separadas por «&»)."},
        {"file:///home/ana/movarel.html#plano-inclinado?friccion=0.1", ""},
        // A '/' after the '?' is no web address's.
        {"plano-inclinado?friccion=0.1&x=a/b#c",
         "«x=a/b#c» se ignora: un «#» va solo delante de la pantalla (las palabras van separadas "
         "por «&»)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Program program;
        EXPECT_EQ(program.openAddress(c.address), c.line);
        EXPECT_EQ(barValues(program.shown()), (std::vector<int>{0, 100}));
    }
}

TEST_F(SetupLink, TheCommandLineFollowsTheConventions) {
    const OpenCase cases[] = {
        // "--" ends the options; what follows is words whatever it looks like.
        {{"--", "plano-inclinado", "angulo=30"}, "Form2", {30, 0}, ""},
        {{"-x", "plano-inclinado", "--", "angulo=30"},
         "Form2",
         {30, 0},
         "«-x» se ignora: movarel no tiene esa opción (tiene -h, --help, -v, --version y --)."},
        {{"--", "-x", "--"},
         "Form1",
         {},
         "«-x --» se ignora: -x no es una pantalla (son plano-inclinado, plano-horizontal y "
         "maquina-de-atwood)."},
        // A lone "-" is a word.
        {{"-"},
         "Form1",
         {},
         "«-» se ignora: - no es una pantalla (son plano-inclinado, plano-horizontal y "
         "maquina-de-atwood)."},
        // A set-up in one argument, or split over several.
        {{"plano-inclinado angulo=30 friccion=0.2"}, "Form2", {30, 200}, ""},
        {{" plano-horizontal  masa1=3", "masa2=4 "}, "Form3", {4, 0, 5}, ""},
        {{"#plano-inclinado?angulo=30"}, "Form2", {30, 0}, ""},
        // What an argument could do to a terminal is shown escaped: the line stays one.
        {{"plano-inclinado", "angulo=3\n\x1b[2K\rmovarel:listo", "friccion=0.5"},
         "Form2",
         {0, 500},
         "«angulo=3\\x0A\\x1B[2K\\x0Dmovarel:listo» se ignora: \\x0A es un carácter de control."},
        {{"plano-inclinado\tangulo=3"},
         "Form1",
         {},
         "«plano-inclinado\\x09angulo=3» se ignora: \\x09 es un carácter de control."},
        // The desktop's link, as a browser or a PDF viewer hands it over.
        {{"movarel:plano-inclinado?angulo=30&friccion=0.2"}, "Form2", {30, 200}, ""},
        {{"MOVAREL://maquina-de-atwood?masa1=40"}, "Form6", {41, 51}, ""},
        {{"movarel:plano-horizontal?masa1=20%26masa2=75"},
         "Form3",
         {51, 0, 51},
         "«masa1=20&masa2=75» se ignora: masa1 lleva un número de 0 a 100 kg."},
        {{"movarel:plano-inclinado?angulo=95"},
         "Form2",
         {0, 0},
         "«angulo=95» se ignora: angulo va de 0 a 90 grados."},
    };
    for (const OpenCase& c : cases) expectOpens(c);
}

TEST_F(SetupLink, TheDesktopsLinkOpensTheSetUpItWasCopiedFrom) {
    Program student;
    student.openAddress("#plano-horizontal?masa1=20&masa2=75&friccion=0.3");
    const std::string link = shell::setupLinkOf(student.shown());
    EXPECT_EQ(link, "movarel:plano-horizontal?masa1=20&masa2=75&friccion=0.3");
    Program teacher;
    EXPECT_EQ(teacher.open(shell::wordsOfArguments({link})), "");
    expectSameScreen(student, teacher);
    Program title;
    EXPECT_EQ(shell::setupLinkOf(title.shown()), "");
}

TEST(CommandLineAsk, TheFirstOptionBeforeTheWordsAnswers) {
    using shell::CommandLineAsk;
    struct Case {
        std::vector<std::string> arguments;
        CommandLineAsk asks;
    };
    const Case cases[] = {
        {{"--help"}, CommandLineAsk::kHelp},
        {{"-h"}, CommandLineAsk::kHelp},
        {{"--version"}, CommandLineAsk::kVersion},
        {{"-v"}, CommandLineAsk::kVersion},
        {{"plano-inclinado", "angulo=30", "-h"}, CommandLineAsk::kHelp},
        {{"-platform", "offscreen", "-v", "--help"}, CommandLineAsk::kVersion},
        {{"-x", "--", "--help"}, CommandLineAsk::kSetup},
        {{"-help", "--ayuda", "-V"}, CommandLineAsk::kSetup},
        {{}, CommandLineAsk::kSetup},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::commandLineAsk(c.arguments), c.asks) << c.arguments.size();
    }
}

}  // namespace
