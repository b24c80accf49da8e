// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one tick (erase, move, draw, and the trace marks every tenth tick) and of one
// refresh after a bar change, on each simulation screen, drawn into the picture widget's pixel
// buffer and copied into the retained image it paints, as the program does after each event.
// share_of_tick is the time of one event over the 100 ms between ticks (0.01 is 1 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "atwood/atwood_screen.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "run/ticks.h"
#include "tests/support/picture_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

void reportShareOfTick(benchmark::State& state, Clock::duration spent) {
    const double seconds = std::chrono::duration<double>(spent).count();
    const double perEvent = seconds / static_cast<double>(state.iterations());
    state.counters["share_of_tick"] = perEvent / (canvas::kTickIntervalMs / 1000.0);
}

// Ticks of one long run, started again whenever it ends; `setUp` sets the bars for it.
template <typename ScreenT>
void tickBenchmark(benchmark::State& state, const std::function<void(ScreenT&)>& setUp) {
    ScreenT screen;
    auto image = testing_support::attach<testing_support::ShownPicture>(screen.picture);
    screen.raiseLoad();
    setUp(screen);
    screen.startButton.click();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto before = Clock::now();
        screen.timer.fire();
        benchmark::DoNotOptimize(image->image().constBits());
        spent += Clock::now() - before;
        if (!screen.timer.ticking()) {
            state.PauseTiming();
            screen.startButton.click();
            state.ResumeTiming();
        }
    }
    reportShareOfTick(state, spent);
}

// A bar moved back and forth between two values; every move is one refresh.
template <typename ScreenT>
void refreshBenchmark(benchmark::State& state, canvas::HScrollBar ScreenT::*bar, int from, int to,
                      const std::function<void(ScreenT&)>& setUp) {
    ScreenT screen;
    auto image = testing_support::attach<testing_support::ShownPicture>(screen.picture);
    screen.raiseLoad();
    setUp(screen);
    int value = from;
    Clock::duration spent{};
    for (auto _ : state) {
        value = value == from ? to : from;
        const auto before = Clock::now();
        (screen.*bar).setValue(value);
        benchmark::DoNotOptimize(image->image().constBits());
        spent += Clock::now() - before;
    }
    reportShareOfTick(state, spent);
}

using atwood::AtwoodScreen;
using horizontal::HorizontalScreen;
using inclined::InclinedScreen;

void BM_InclinedTick(benchmark::State& state) {
    // The longest run: 45 degrees with friction 1.000, about 28,000 ticks to the foot.
    tickBenchmark<InclinedScreen>(state, [](InclinedScreen& s) {
        s.frictionBar.setValue(1000);
        s.angleBar.setValue(45);
    });
}
BENCHMARK(BM_InclinedTick);

void BM_InclinedRefresh(benchmark::State& state) {
    refreshBenchmark<InclinedScreen>(state, &InclinedScreen::angleBar, 30, 60,
                                     [](InclinedScreen& s) { s.frictionBar.setValue(500); });
}
BENCHMARK(BM_InclinedRefresh);

void BM_HorizontalTick(benchmark::State& state) {
    // A long run: 100 kg on the table, 50 kg hanging, friction 0.49; 554 ticks before it ends.
    tickBenchmark<HorizontalScreen>(state, [](HorizontalScreen& s) {
        s.mass1Bar.setValue(101);
        s.frictionBar.setValue(49);
    });
}
BENCHMARK(BM_HorizontalTick);

void BM_HorizontalRefresh(benchmark::State& state) {
    refreshBenchmark<HorizontalScreen>(state, &HorizontalScreen::mass2Bar, 51, 81,
                                       [](HorizontalScreen&) {});
}
BENCHMARK(BM_HorizontalRefresh);

void BM_AtwoodTick(benchmark::State& state) {
    // The longest run: 100 kg against 99 kg, 580 moving ticks before the stop line.
    tickBenchmark<AtwoodScreen>(state, [](AtwoodScreen& s) {
        s.mass1Bar.setValue(101);
        s.mass2Bar.setValue(100);
    });
}
BENCHMARK(BM_AtwoodTick);

void BM_AtwoodRefresh(benchmark::State& state) {
    refreshBenchmark<AtwoodScreen>(state, &AtwoodScreen::mass1Bar, 31, 91, [](AtwoodScreen&) {});
}
BENCHMARK(BM_AtwoodRefresh);

}  // namespace
