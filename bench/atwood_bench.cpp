// Benchmarks of the Atwood machine screen: one tick of a run (erase, move both blocks and their
// arrows, draw, and a pair of marker rings every tenth tick) and one refresh after a mass change,
// each drawn into the retained image the program uses. share_of_tick is the time of one event
// divided by the 100 ms between ticks (0.01 is 1 %).
#include <benchmark/benchmark.h>

#include <chrono>

#include "atwood/atwood_screen.h"
#include "tests/support/picture_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

void reportShareOfTick(benchmark::State& state, Clock::duration spent) {
    const double seconds = std::chrono::duration<double>(spent).count();
    const double perEvent = seconds / static_cast<double>(state.iterations());
    state.counters["share_of_tick"] = perEvent / 0.1;
}

void BM_AtwoodTick(benchmark::State& state) {
    atwood::AtwoodScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    // One of the longest runs: 100 kg against 99 kg, 580 moving ticks before the stop line.
    screen.HScroll1.setValue(101);
    screen.HScroll2.setValue(100);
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
BENCHMARK(BM_AtwoodTick);

void BM_AtwoodRefresh(benchmark::State& state) {
    atwood::AtwoodScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    int massBar = 31;
    Clock::duration spent{};
    for (auto _ : state) {
        massBar = massBar == 31 ? 91 : 31;
        const auto before = Clock::now();
        screen.HScroll1.setValue(massBar);
        spent += Clock::now() - before;
    }
    benchmark::DoNotOptimize(image->image().constBits());
    reportShareOfTick(state, spent);
}
BENCHMARK(BM_AtwoodRefresh);

}  // namespace
