// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of every screen as the core fits it, natively and in WebAssembly alike: its size
// and its lines, and its ink inside its room.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/caption.h"
#include "shell/navigation.h"

namespace {

// Fits the captions of five screens and compares pixel size and line breaks with a table looked up
// by screen and control name. Controls without caption text are skipped; the others need a row
// each, and a final count catches rows that no caption used. Where a caption shrank, the larger
// sizes are laid out again to show that none of them would have fitted.
struct Expected {
    const char* screen;
    const char* control;
    // The size after shrinking. 9 and 12 are not among the layout's sizes, so the rows that shrink
    // are Form2's Label5 and Form3's Label1, Label2 and Label5.
    int sizePx;
    // Top to bottom, in UTF-8. The space at a break belongs to neither line, as in "Máquina de"
    // and "Atwood".
    std::vector<std::string> lines;
};

// The layout's sizes are 29, 35, 24, 21, 16 and 13 pixels (21.75, 26.25, 18, 15.75, 12 and 9.75
// points); four captions shrink, each to the largest size at which its ink is not cut.
const std::vector<Expected> kExpected = {
    {"Form1", "Label1", 29, {"Belmira"}},
    {"Form1", "Label2", 35, {"\"Movarel\""}},
    {"Form1", "Label3", 24, {"Vescaran"}},
    {"Form1", "Command1", 21, {"Salir"}},
    {"Form1", "Command2", 21, {"Continuar"}},
    {"Form7", "Label1", 29, {"Belmira"}},
    {"Form7", "Label2", 35, {"\"Movarel\""}},
    {"Form7", "Command1", 16, {"Plano Inclinado"}},
    {"Form7", "Command2", 16, {"Plano Horizontal"}},
    {"Form7", "Command3", 16, {"Máquina de", "Atwood"}},
    {"Form7", "Command4", 16, {"Regresar"}},
    {"Form2", "Label1", 13, {"Ángulo de", "Inclinación"}},
    {"Form2", "Label2", 13, {"Coeficiente de", "Fricción"}},
    {"Form2", "Label3", 13, {"Aceleración del", "Bloque"}},
    {"Form2", "Label4", 13, {"Tiempo de", "Deslizamiento"}},
    {"Form2", "Label5", 9, {"Distancia Recorrida"}},
    {"Form2", "Command1", 13, {"Iniciar Movimiento"}},
    {"Form2", "Command3", 13, {"Detener Movimiento"}},
    {"Form2", "Command2", 13, {"Regresar"}},
    {"Form3", "Label1", 12, {"Masa del Bloque 1"}},
    {"Form3", "Label3", 13, {"Coeficiente de", "fricción"}},
    {"Form3", "Label2", 12, {"Masa del Bloque 2"}},
    {"Form3", "Label5", 12, {"Aceleración de", "los Bloques"}},
    {"Form3", "Label4", 13, {"Tiempo de", "Simulación"}},
    {"Form3", "Label6", 13, {"Distancia"}},
    {"Form3", "Label7", 13, {"Tensión"}},
    {"Form3", "Command1", 13, {"Iniciar Movimiento"}},
    {"Form3", "Command3", 13, {"Detener", "Movimiento"}},
    {"Form3", "Command2", 13, {"Regresar"}},
    {"Form6", "Label1", 16, {"Masa 1"}},
    {"Form6", "Label2", 16, {"Masa 2"}},
    {"Form6", "Label3", 13, {"Tiempo de", "Simulación"}},
    {"Form6", "Label4", 13, {"Aceleración", "Masa 1"}},
    {"Form6", "Label7", 13, {"Aceleración", "Masa 2"}},
    {"Form6", "Label5", 13, {"Tensión"}},
    {"Form6", "Label6", 13, {"Distancia"}},
    {"Form6", "Command1", 13, {"Iniciar", "Movimiento"}},
    {"Form6", "Command3", 13, {"Detener", "Movimiento"}},
    {"Form6", "Command2", 13, {"Regresar"}},
};

TEST(Captions, EveryCaptionOfEveryScreenHasItsSizeAndLines) {
    std::size_t seen = 0;
    for (const char* name : {"Form1", "Form7", "Form2", "Form3", "Form6"}) {
        // Load is not raised here, so the captions are those the screen holds when made.
        const std::unique_ptr<canvas::Screen> screen = shell::makeProgramScreen(name);
        for (const canvas::Control* control : screen->controls()) {
            const canvas::ShownCaption shown = canvas::shownCaption(*control);
            if (!shown.text) continue;
            SCOPED_TRACE(std::string(name) + " " + control->name());
            const Expected* expected = nullptr;
            for (const Expected& e : kExpected) {
                // The std::string makes this a comparison of characters; two const char* would
                // compare addresses. The search has no break, so of two rows with the same key the
                // later one counts.
                if (e.screen == std::string(name) && e.control == control->name()) expected = &e;
            }
            // Stops the whole test, since expected is dereferenced below; captions after the one
            // without a row are then not looked at.
            ASSERT_NE(expected, nullptr);
            ++seen;
            const canvas::CaptionLayout layout = canvas::fitCaption(*control);
            EXPECT_TRUE(layout.fits);
            EXPECT_EQ(layout.sizePx, expected->sizePx);
            std::vector<std::string> lines;
            for (const canvas::CaptionLine& line : layout.lines) lines.push_back(line.text);
            EXPECT_EQ(lines, expected->lines);
            // Every larger size, down from the layout's, would cut the ink.
            for (int size = canvas::textPixelSize(control->font().sizePt); size > layout.sizePx;
                 --size) {
                // Lays out at exactly the given size, where fitCaption chooses one. If the font
                // gives 13 pixels and the fit ended at 9, then 13, 12, 11 and 10 are tried and
                // each must fail; a caption that kept its size never enters the loop.
                EXPECT_FALSE(canvas::layOutCaption(*shown.text, control->font(), size, shown.box,
                                                   shown.placement)
                                 .fits)
                    << size;
            }
        }
    }
    // A row whose control is gone, or a doubled row, leaves seen below the table's size, which the
    // checks on each caption cannot notice.
    EXPECT_EQ(seen, kExpected.size());
}

}  // namespace
