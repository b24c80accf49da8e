// SPDX-License-Identifier: GPL-3.0-or-later
// What a run leaves for the lesson: the screen's settings and results as the screen computed
// them, and its rows: the start, each tenth-of-a-second mark and the tick where the run ended or
// was stopped, each with the simulated time, the distance and the speed of that tick. The run's
// data table and its graph are made from this, never from the text boxes.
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
    // The decimals of the screen's distance box ("#,##0.00" on the inclined plane, "#,##0.000" on
    // the others): the run's rows write the distance with them.
    int distanceDecimals = 3;
};

// Which tick of the run a row stands for.
enum class RunMoment {
    Start,    // t = 0, before the first tick: nothing has moved
    Tenth,    // a tick whose simulated time is a whole tenth of a second
    Ended,    // the last tick that moved, when the run ended by itself
    Stopped,  // the last tick that moved, when the stop or the return button ended the run
};

// A row of the run.
struct RunMark {
    double timeS = 0;      // the simulated time after the tick, the running sum of 0.01 s steps
    double distanceM = 0;  // the distance the screen writes at that tick
    double speedMps = 0;   // accelerationMps2 x timeS
    RunMoment moment = RunMoment::Tenth;
    friend bool operator==(const RunMark&, const RunMark&) = default;
};

// The simulated time of a row in whole hundredths of a second, the ticks that led to it: the
// running sum is a few units in its last place away from ticks / 100 (1.0000000000000007 after
// 100 ticks), never half a hundredth.
long hundredthsOf(double timeS);

// A screen's caption without its final stop, as the run's data, its graph and its files name the
// screen: "Plano Inclinado".
std::string screenTitle(const std::string& caption);

struct RunRecord {
    // The screen's caption without its final stop ("Plano Inclinado"); empty before the first
    // run of the screen.
    std::string screen;
    RunQuantities quantities;
    // The start's row first, then the marks in time order, and the end's row once the run is over
    // (on a mark, that mark's row is the end's).
    std::vector<RunMark> marks;

    bool started() const { return !screen.empty(); }
    // Ended by itself or stopped, after at least one tick that moved.
    bool over() const {
        return !marks.empty() && (marks.back().moment == RunMoment::Ended ||
                                  marks.back().moment == RunMoment::Stopped);
    }
};

}  // namespace canvas
