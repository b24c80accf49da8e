// SPDX-License-Identifier: GPL-3.0-or-later
// How a set-up in words names a simulation and its bars: the web page's address
// (#plano-inclinado?angulo=30&friccion=0.2) and the desktop's command line (movarel
// plano-inclinado angulo=30 friccion=0.2). Each simulation screen declares its own beside its
// bars' ranges; the shell's codec reads and writes the words from these declarations alone.
#pragma once

#include <span>

namespace canvas {

// A bar as the words name it. The number written is (position - offset) / 10^decimals, exactly
// the text the screen writes in the box beside the bar; a number that is not a whole step is
// refused, never rounded.
struct LinkBar {
    const char* word;  // "angulo": the word before the '=', without accents
    const char* bar;   // "HScroll1": the bar's name on the form
    int offset;        // positions: a mass bar holds the mass plus 1
    int decimals;      // 3: the bar moves in thousandths of the number written
    // "grados", "kg", or "" for a coefficient: what follows the number in the reasons a word is
    // left out ("angulo va de 0 a 90 grados"), and the unit of the run's setting.
    const char* unit;
};

struct LinkScreen {
    const char* word;    // "plano-inclinado": the words' first, without accents
    const char* screen;  // "Form2": the screen's name
    // In the order a written set-up names them, which need not be the reading order.
    std::span<const LinkBar> bars;
};

}  // namespace canvas
