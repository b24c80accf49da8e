// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random walk through the whole program: clicks on every enabled button, scroll changes
// by small and large steps and by setting a value, timer ticks (also between a start and its
// first tick), and switches between screens, under floating-point traps. After each event exactly
// one screen is visible and no hidden screen's timer runs; after each scroll change the picture
// equals that of a fresh screen brought to the same bars by scroll changes alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "shell/navigation.h"
#include "tests/support/checking_surface.h"
#include "tests/support/driving.h"

// Built twice: on the desktop's Qt image and on the pixel buffer of the browser build.
#include "tests/support/picture_host.h"
#ifdef MOVAREL_PIXEL_PICTURES
#include "tests/support/pixel_pictures.h"
using Host = testing_support::PictureHost<canvas::pixels::PixelSurface>;
#else
#include "tests/support/picture_testing.h"
using Host = testing_support::PictureHost<testing_support::ShownPicture>;
#endif

namespace {

using testing_support::FloatingPointTraps;

template <typename T>
std::vector<T*> controlsOf(const canvas::Screen& screen, canvas::ControlKind kind) {
    std::vector<T*> out;
    for (canvas::Control* c : screen.controls()) {
        if (c->kind() == kind) out.push_back(static_cast<T*>(c));
    }
    return out;
}

struct WalkStats {
    long clicks = 0, scrolls = 0, ticks = 0, switches = 0, comparisons = 0;
};

void walk(unsigned seed, int events, WalkStats& stats) {
    Host host;
    shell::Shell program(host);
    shell::addProgramScreens(program);
    program.start("Form1");
    std::mt19937 random(seed);
    // MOVAREL_WALK_LOG=1 prints every event, to replay a failure by hand.
    const bool log = std::getenv("MOVAREL_WALK_LOG") != nullptr;
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    for (int event = 0; event < events; ++event) {
        canvas::Screen& screen = *program.visible();
        auto bars = controlsOf<canvas::HScrollBar>(screen, canvas::ControlKind::HScrollBar);
        auto buttons =
            controlsOf<canvas::CommandButton>(screen, canvas::ControlKind::CommandButton);
        auto timers = controlsOf<canvas::Timer>(screen, canvas::ControlKind::Timer);
        std::erase_if(bars, [](auto* b) { return !b->Enabled(); });
        // "Salir" ends the program; closing windows is tested elsewhere.
        std::erase_if(buttons, [&screen](auto* b) {
            return !b->Enabled() || (screen.name() == "Form1" && b->name() == "Command1");
        });
        // Leaving a simulation screen is rarer than acting on it, so that runs get going.
        const bool simulation = !timers.empty();
        const int kind = pick(simulation ? 20 : 1);
        const std::string context = "seed " + std::to_string(seed) + ", event " +
                                    std::to_string(event) + " on " + screen.name();
        if (simulation && kind < 10) {
            for (auto* t : timers) t->fire();
            ++stats.ticks;
            if (log) std::printf("%s: tick\n", context.c_str());
        } else if (simulation && kind < 16 && !bars.empty()) {
            canvas::HScrollBar& bar = *bars[pick(static_cast<int>(bars.size()))];
            const int before = bar.Value();
            switch (pick(5)) {
                case 0:
                    bar.userStepSmall(+1);
                    break;
                case 1:
                    bar.userStepSmall(-1);
                    break;
                case 2:
                    bar.userStepLarge(+1);
                    break;
                case 3:
                    bar.userStepLarge(-1);
                    break;
                default:
                    bar.userSetValue(bar.Min() + pick(bar.Max() - bar.Min() + 1));
                    break;
            }
            ++stats.scrolls;
            if (log) {
                std::printf("%s: %s %d -> %d\n", context.c_str(), bar.name().c_str(), before,
                            bar.Value());
            }
            // A step past an end changes nothing and raises no Change.
            const auto* picture = bar.Value() != before ? host.picture(screen) : nullptr;
            if (picture) {
                Host freshHost;
                auto fresh = shell::makeProgramScreen(screen.name());
                freshHost.prepare(*fresh);
                fresh->raiseLoad();
                testing_support::bringBarsTo(*fresh, testing_support::barValues(screen));
                const long differing =
                    testing_support::differingPixels(*picture, *freshHost.picture(*fresh));
                ++stats.comparisons;
                ASSERT_EQ(differing, 0)
                    << context << ": "
                    << testing_support::saveForInspection(*picture, "walk_" + screen.name())
                    << " vs "
                    << testing_support::saveForInspection(*freshHost.picture(*fresh),
                                                          "walk_fresh_" + screen.name());
                freshHost.forget(*fresh);
            }
        } else if (!buttons.empty()) {
            canvas::CommandButton& b = *buttons[pick(static_cast<int>(buttons.size()))];
            if (log) std::printf("%s: click %s\n", context.c_str(), b.name().c_str());
            b.click();
            ++stats.clicks;
            if (program.visible() != &screen) ++stats.switches;
        }
        ASSERT_EQ(host.visible.size(), 1u) << context;
        ASSERT_EQ(host.visible.front(), program.visible()) << context;
        ASSERT_FALSE(host.quitRequested) << context;
        for (const std::string& name : shell::programScreenNames()) {
            canvas::Screen* other = program.instance(name);
            if (!other || other == program.visible()) continue;
            for (auto* t : controlsOf<canvas::Timer>(*other, canvas::ControlKind::Timer)) {
                ASSERT_FALSE(t->ticking()) << context << ": " << name << " ticks while hidden";
            }
        }
    }
}

class RandomWalk : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomWalk, EveryEventKeepsOneScreenAndScrollChangesGiveTheFreshPicture) {
    WalkStats stats;
    {
        FloatingPointTraps traps;
        walk(GetParam(), 10000, stats);
    }
    // The walk must really have exercised the program.
    EXPECT_GT(stats.switches, 100);
    EXPECT_GT(stats.comparisons, 1000);
    EXPECT_GT(stats.ticks, 1000);
    RecordProperty("clicks", static_cast<int>(stats.clicks));
    RecordProperty("scrolls", static_cast<int>(stats.scrolls));
    RecordProperty("ticks", static_cast<int>(stats.ticks));
}

// Two walks of 10,000 events each, 20,000 in all.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalk, ::testing::Values(20261222u, 4242u));

}  // namespace
