// SPDX-License-Identifier: GPL-3.0-or-later
// Replaying what a student does on a simulation screen with its picture in a pixel buffer, and
// the two checks that every history must pass: the picture
// equals that of a fresh screen brought to the same bars by changes alone, and it holds exactly
// the figures drawn and not erased since the load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/pixels/pixel_surface.h"
#include "canvas/screen.h"
#include "tests/support/history.h"
#include "tests/support/recording_surface.h"
#include "tests/support/tee_surface.h"

namespace testing_support {

// A screen of the program, made by its name and loaded, drawing into a pixel buffer and a
// recorder at once.
class DrawnScreen {
  public:
    DrawnScreen(const std::string& name, double devicePixelRatio);

    canvas::Screen& screen() { return *screen_; }
    const canvas::pixels::PixelSurface& picture() const { return drawn_->surface(); }
    void apply(const HistoryStep& step) { testing_support::apply(*screen_, step); }

    // The picture that drawing only the surviving calls on a blank buffer gives: a call in the
    // background colour cancels every call of the same shape still standing (a segment either
    // way round, or lying on the erasing segment), and the rest are drawn in their order. It
    // differs from picture() when an erasure leaves a trace or cuts into another figure.
    canvas::pixels::PixelSurface survivingPicture() const;

  private:
    std::unique_ptr<canvas::Screen> screen_;
    std::unique_ptr<RecordedPicture<canvas::pixels::PixelSurface>> drawn_;
};

// A fresh screen of the same name at the same ratio, brought to the bars of `shown` by scroll
// changes alone.
std::unique_ptr<DrawnScreen> freshLike(DrawnScreen& shown, const std::string& name,
                                       double devicePixelRatio);

// Runs the history on a fresh screen and checks both properties after every step, and the
// final picture against a fresh screen's; reports failures through GoogleTest, saving the
// pictures that differ.
void checkHistory(const std::string& screenName, const History& history, double devicePixelRatio);

// After the setup steps starts a run and checks, every `every` ticks and at the end, that the
// picture holds exactly the surviving figures; returns the number of ticks that moved.
int checkRun(const std::string& screenName, const std::vector<HistoryStep>& setup,
             double devicePixelRatio, int every);

struct RunCheck {
    std::vector<HistoryStep> setup;
    double ratio;
};

// checkRun at every tick for each setting, and that more than `moving` ticks moved in each.
void checkRuns(const std::string& screenName, const std::vector<RunCheck>& runs, int moving);

// The picture test of a history at a ratio, checkHistory, defined here once; a screen's test
// instantiates it with its table, prefixed by the screen:
//   INSTANTIATE_TEST_SUITE_P(Inclined, PixelHistories,
//       ::testing::ValuesIn(historyCases(kScreenName, kHistories)), historyCaseName);
class PixelHistories : public ::testing::TestWithParam<HistoryCase> {};

}  // namespace testing_support
