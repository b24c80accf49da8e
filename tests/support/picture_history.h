// SPDX-License-Identifier: GPL-3.0-or-later
// Replaying what a student does on a simulation screen, made by its name, with its picture on
// either surface (tests/support/drawn_screen.h), and the two checks that every history must
// pass: the picture holds exactly the figures drawn and not erased since the load, and it equals
// that of a fresh screen brought to the same bars by changes alone.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/screen.h"
#include "shell/navigation.h"
#include "tests/support/drawn_screen.h"
#include "tests/support/driving.h"
#include "tests/support/history.h"
#include "tests/support/picture_ratios.h"

namespace testing_support {

// "Form2_stopped_run_dpr125": where a failing picture of a history is saved.
inline std::string historyFileName(const std::string& screen, const std::string& what,
                                   double ratio) {
    return screen + "_" + what + "_" + ratioName(ratio);
}

// A fresh screen of the same name at the same ratio, brought to the bars of `shown` by scroll
// changes alone.
template <typename Surface>
std::unique_ptr<DrawnScreen<Surface>> freshLike(const canvas::Screen& shown, double ratio) {
    auto fresh =
        std::make_unique<DrawnScreen<Surface>>(shell::makeProgramScreen(shown.name()), ratio);
    bringBarsTo(fresh->screen(), barValues(shown));
    return fresh;
}

// Runs the history on a fresh screen and checks after every step that the picture holds only
// the surviving figures, and at the end that it is a fresh screen's; reports failures through
// GoogleTest, saving the pictures that differ.
template <typename Surface>
void checkHistory(const std::string& screenName, const History& history, double ratio) {
    using Pictures = PictureSurface<Surface>;
    DrawnScreen<Surface> tested(shell::makeProgramScreen(screenName), ratio);
    const std::string name = historyFileName(screenName, history.name, ratio);
    for (std::size_t i = 0; i < history.steps.size(); ++i) {
        tested.apply(history.steps[i]);
        std::string saved;
        ASSERT_EQ(tracesOrCuts(tested, name, &saved), 0)
            << "a trace or a cut after step " << i << ": " << saved;
    }
    const auto fresh = freshLike<Surface>(tested.screen(), ratio);
    EXPECT_EQ(Pictures::differingPixels(tested.picture(), fresh->picture()), 0)
        << Pictures::saveForInspection(tested.picture(), name) << " vs "
        << Pictures::saveForInspection(fresh->picture(), name + "_fresh");
    EXPECT_EQ(tracesOrCuts(*fresh, name + "_fresh"), 0);
}

// After the setup steps starts a run and checks, every `every` ticks and at the end, that the
// picture holds exactly the surviving figures; returns the number of ticks that moved.
template <typename Surface>
int checkRun(const std::string& screenName, const std::vector<HistoryStep>& setup, double ratio,
             int every) {
    DrawnScreen<Surface> tested(shell::makeProgramScreen(screenName), ratio);
    for (const HistoryStep& step : setup) tested.apply(step);
    tested.apply(history_words::kStart);
    auto& timer = tested.screen().template control<canvas::Timer>("Timer1");
    const std::string name = historyFileName(screenName, "run", ratio);
    int moved = 0;
    for (int tick = 1; timer.ticking(); ++tick) {
        if (tick > kRunTickBound) {
            ADD_FAILURE() << "the run goes on past " << kRunTickBound << " ticks";
            break;
        }
        timer.fire();
        if (timer.ticking()) ++moved;
        if (tick % every != 0 && timer.ticking()) continue;
        std::string saved;
        const long differing = tracesOrCuts(tested, name, &saved);
        EXPECT_EQ(differing, 0) << "tick " << tick << " " << saved;
        if (differing) break;
    }
    PictureSurface<Surface>::saveForInspection(tested.picture(), name + "_end");
    return moved;
}

struct RunCheck {
    std::vector<HistoryStep> setup;
    double ratio;
};

// checkRun at every tick for each setting, and that more than `moving` ticks moved in each.
template <typename Surface>
void checkRuns(const std::string& screenName, const std::vector<RunCheck>& runs, int moving) {
    for (const RunCheck& run : runs) {
        std::string setting;
        for (const HistoryStep& step : run.setup) {
            setting += std::string(step.control) + " " + std::to_string(step.value) + ", ";
        }
        SCOPED_TRACE(setting + ratioName(run.ratio));
        EXPECT_GT(checkRun<Surface>(screenName, run.setup, run.ratio, 1), moving);
    }
}

}  // namespace testing_support
