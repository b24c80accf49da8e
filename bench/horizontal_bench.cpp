// Benchmarks of the horizontal screen: one tick of a run and one refresh after a bar change, each
// drawn into the retained image the program uses. share_of_tick is the time of one event divided
// by the 100 ms between ticks (0.01 is 1 %).
#include <benchmark/benchmark.h>

#include <chrono>

#include "horizontal/horizontal_screen.h"
#include "tests/support/picture_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

void reportShareOfTick(benchmark::State& state, Clock::duration spent) {
    const double seconds = std::chrono::duration<double>(spent).count();
    const double perEvent = seconds / static_cast<double>(state.iterations());
    state.counters["share_of_tick"] = perEvent / 0.1;
}

void BM_HorizontalTick(benchmark::State& state) {
    horizontal::HorizontalScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    // A long run: 100 kg on the table, 50 kg hanging, friction 0.49; 554 ticks before it ends.
    screen.HScroll1.setValue(101);
    screen.HScroll3.setValue(49);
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
BENCHMARK(BM_HorizontalTick);

void BM_HorizontalRefresh(benchmark::State& state) {
    horizontal::HorizontalScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    int mass2Bar = 51;
    Clock::duration spent{};
    for (auto _ : state) {
        mass2Bar = mass2Bar == 51 ? 81 : 51;
        const auto before = Clock::now();
        screen.HScroll2.setValue(mass2Bar);
        spent += Clock::now() - before;
    }
    benchmark::DoNotOptimize(image->image().constBits());
    reportShareOfTick(state, spent);
}
BENCHMARK(BM_HorizontalRefresh);

}  // namespace
