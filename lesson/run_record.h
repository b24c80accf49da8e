// SPDX-License-Identifier: GPL-3.0-or-later
// What a run leaves for the lesson: the screen's settings and results as the screen computed
// them, and its tenth-of-a-second marks, each with the simulated time, the distance and the
// speed of that tick. The run's data table and its graph are made from this, never from the
// text boxes.
#pragma once

#include <string>
#include <vector>

namespace canvas {

// One setting or result of a run: the caption of the label beside its bar or box, its unit
// ("grados", "kg", "m/s²", "N", or none for a coefficient) and its value as the screen has it.
struct RunQuantity {
    std::string name;
    std::string unit;
    double value = 0;
    friend bool operator==(const RunQuantity&, const RunQuantity&) = default;
};

// What a screen says about the run about to move.
struct RunQuantities {
    std::vector<RunQuantity> settings;
    std::vector<RunQuantity> results;
    // m/s^2 along the motion: the speed at a mark is this times the mark's time.
    double accelerationMps2 = 0;
};

// A mark of the run, left on the ticks whose simulated time is a whole tenth of a second.
struct RunMark {
    double timeS = 0;      // the simulated time after the tick, the running sum of 0.01 s steps
    double distanceM = 0;  // the distance the screen writes at that tick
    double speedMps = 0;   // accelerationMps2 x timeS
    friend bool operator==(const RunMark&, const RunMark&) = default;
};

// A screen's caption without its final stop, as the run's data, its graph and its files name the
// screen: "Plano Inclinado".
std::string screenTitle(const std::string& caption);

struct RunRecord {
    // The screen's caption without its final stop ("Plano Inclinado"); empty before the first
    // run of the screen.
    std::string screen;
    RunQuantities quantities;
    std::vector<RunMark> marks;

    bool started() const { return !screen.empty(); }
};

}  // namespace canvas
