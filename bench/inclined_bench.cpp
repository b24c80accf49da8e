// Benchmarks of the inclined plane screen: one tick of a run (erase, slide, draw, and a trace mark
// every tenth tick) and one refresh after a bar change, each drawn into the retained image the
// program uses. share_of_tick is the time of one event divided by the 100 ms between ticks (0.01
// is 1 %).
#include <benchmark/benchmark.h>

#include <chrono>

#include "inclined/inclined_screen.h"
#include "tests/support/picture_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

void reportShareOfTick(benchmark::State& state, Clock::duration spent) {
    const double seconds = std::chrono::duration<double>(spent).count();
    const double perEvent = seconds / static_cast<double>(state.iterations());
    state.counters["share_of_tick"] = perEvent / 0.1;
}

void BM_InclinedTick(benchmark::State& state) {
    inclined::InclinedScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    // The longest run: 45 degrees with friction 1.000, about 28,000 ticks before the foot.
    screen.HScroll2.setValue(1000);
    screen.HScroll1.setValue(45);
    screen.Command1.click();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto before = Clock::now();
        screen.Timer1.fire();
        spent += Clock::now() - before;
        if (!screen.Timer1.ticking()) {
            state.PauseTiming();
            screen.Command1.click();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(image->image().constBits());
    reportShareOfTick(state, spent);
}
BENCHMARK(BM_InclinedTick);

void BM_InclinedRefresh(benchmark::State& state) {
    inclined::InclinedScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    screen.HScroll2.setValue(500);
    int angleBar = 30;
    Clock::duration spent{};
    for (auto _ : state) {
        angleBar = angleBar == 30 ? 60 : 30;
        const auto before = Clock::now();
        screen.HScroll1.setValue(angleBar);
        spent += Clock::now() - before;
    }
    benchmark::DoNotOptimize(image->image().constBits());
    reportShareOfTick(state, spent);
}
BENCHMARK(BM_InclinedRefresh);

}  // namespace
