// SPDX-License-Identifier: GPL-3.0-or-later
// Runs at the edges of every screen's settings, through the screen's own start and ticks, under
// floating-point traps, drawing into a sink that checks every argument: each run ends by itself,
// gives the controls back, and leaves a number in every time and distance box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atwood/atwood_screen.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "tests/support/checking_surface.h"
#include "tests/support/driving.h"
#include "tests/support/text_patterns.h"

namespace {

using testing_support::CheckingSurface;
using testing_support::FloatingPointTraps;
using testing_support::matchesDisplayPattern;

struct Boundary {
    const char* name;
    std::vector<int> bars;  // the scroll positions, in the screen's reading order
    bool moves;             // whether a start may begin a run
};

std::ostream& operator<<(std::ostream& out, const Boundary& b) {
    return out << b.name;
}

// The time and distance boxes of each screen, and how many decimals they show.
struct RunBoxes {
    const canvas::TextBox& time;
    const canvas::TextBox& distance;
    int decimals;
};

// Loads the screen, runs the boundary set-up to its end through the screen's own handlers, and
// checks what a finished run leaves. `stillTicks`: the ticks a set-up that cannot move takes.
template <typename ScreenT>
void checkBoundaryRun(const Boundary& boundary, long stillTicks,
                      RunBoxes (*boxesOf)(const ScreenT&)) {
    canvas::setNumberLocale({});
    CheckingSurface surface;
    FloatingPointTraps traps;
    ScreenT screen;
    screen.picture.setSurface(&surface);
    screen.raiseLoad();
    testing_support::bringBarsTo(screen, boundary.bars);
    screen.startButton.click();
    // The moving ticks and the one that ends the run.
    const long ticks = screen.timer.ticking() ? testing_support::runToEnd(screen.timer) + 1 : 0;
    EXPECT_FALSE(screen.timer.ticking());
    EXPECT_TRUE(screen.startButton.Enabled());
    EXPECT_FALSE(screen.stopButton.Enabled());
    EXPECT_TRUE(surface.refused.empty()) << surface.refused.front();
    if (boundary.moves) {
        const RunBoxes boxes = boxesOf(screen);
        EXPECT_GT(ticks, 1);
        EXPECT_TRUE(matchesDisplayPattern(boxes.time.Text(), boxes.decimals)) << boxes.time.Text();
        EXPECT_TRUE(matchesDisplayPattern(boxes.distance.Text(), boxes.decimals))
            << boxes.distance.Text();
    } else {
        EXPECT_EQ(ticks, stillTicks);
    }
}

class InclinedBoundary : public ::testing::TestWithParam<Boundary> {};

TEST_P(InclinedBoundary, EndsByItselfWithinTheDrawingContract) {
    // A start that cannot slide starts no timer.
    checkBoundaryRun<inclined::InclinedScreen>(GetParam(), 0,
                                               [](const inclined::InclinedScreen& s) {
                                                   return RunBoxes{s.timeBox, s.distanceBox, 2};
                                               });
}

INSTANTIATE_TEST_SUITE_P(
    Edges, InclinedBoundary,
    ::testing::Values(Boundary{"flat", {0, 0}, false}, Boundary{"flat_rough", {0, 1000}, false},
                      Boundary{"upright_smooth", {90, 0}, true},
                      Boundary{"upright_roughest", {90, 1000}, true},
                      Boundary{"one_degree_smooth", {1, 0}, true},
                      Boundary{"one_degree_largest_moving_friction", {1, 17}, true},
                      Boundary{"one_degree_friction_greater", {1, 18}, false},
                      // The slowest slide: tan 45 degrees with pi as 3.1416 is just above 1.
                      Boundary{"slowest_45_1000", {45, 1000}, true},
                      Boundary{"largest_moving_friction_at_44", {44, 965}, true},
                      Boundary{"friction_greater_at_44", {44, 966}, false},
                      Boundary{"friction_greater", {10, 200}, false},
                      Boundary{"shortest_89_0", {89, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class HorizontalBoundary : public ::testing::TestWithParam<Boundary> {};

TEST_P(HorizontalBoundary, EndsByItselfWithinTheDrawingContract) {
    // A start that cannot move does nothing at all.
    checkBoundaryRun<horizontal::HorizontalScreen>(GetParam(), 0,
                                                   [](const horizontal::HorizontalScreen& s) {
                                                       return RunBoxes{s.timeBox, s.distanceBox, 3};
                                                   });
}

// Block 1's mass plus 1, the friction's hundredths, block 2's mass plus 1.
INSTANTIATE_TEST_SUITE_P(
    Edges, HorizontalBoundary,
    ::testing::Values(Boundary{"no_masses", {1, 0, 1}, false},
                      Boundary{"nothing_hanging", {51, 0, 1}, false},
                      Boundary{"shortest_0_100", {1, 0, 101}, true},
                      Boundary{"lightest_hanging_0_1", {1, 0, 2}, true},
                      Boundary{"heaviest_100_100", {101, 0, 101}, true},
                      Boundary{"largest_moving_friction_100_100_99", {101, 99, 101}, true},
                      Boundary{"balanced_100_100_100", {101, 100, 101}, false},
                      Boundary{"slow_100_50_49", {101, 49, 51}, true},
                      Boundary{"heavy_table_light_hanging_100_1_0", {101, 0, 2}, true},
                      // The longest run of all settings.
                      Boundary{"longest_91_81_89", {92, 89, 82}, true},
                      Boundary{"rounding_balanced_29_29_100", {30, 100, 30}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class AtwoodBoundary : public ::testing::TestWithParam<Boundary> {};

TEST_P(AtwoodBoundary, EndsByItselfWithinTheDrawingContract) {
    // Equal masses: the first tick only stops the timer.
    checkBoundaryRun<atwood::AtwoodScreen>(GetParam(), 1, [](const atwood::AtwoodScreen& s) {
        return RunBoxes{s.timeBox, s.distanceBox, 3};
    });
}

INSTANTIATE_TEST_SUITE_P(Edges, AtwoodBoundary,
                         ::testing::Values(Boundary{"no_masses", {1, 1}, false},
                                           Boundary{"equal_100", {101, 101}, false},
                                           Boundary{"shortest_100_0", {101, 1}, true},
                                           Boundary{"shortest_0_100", {1, 101}, true},
                                           Boundary{"lightest_1_0", {2, 1}, true},
                                           // The longest run of all settings.
                                           Boundary{"longest_100_99", {101, 100}, true},
                                           Boundary{"close_51_50", {52, 51}, true},
                                           Boundary{"lowest_ring_1_25", {2, 26}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
