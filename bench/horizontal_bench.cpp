// Benchmarks of the horizontal screen: one tick of a run and one refresh after a bar change, each
// drawn into the retained image the program uses, as a share of the 100 ms tick interval.
#include <benchmark/benchmark.h>

#include "horizontal/horizontal_screen.h"
#include "tests/support/picture_testing.h"

namespace {

void reportShareOfTick(benchmark::State& state) {
    // Seconds per iteration divided by the 0.1 s interval.
    state.counters["share_of_tick"] =
        benchmark::Counter(0.1 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HorizontalTick(benchmark::State& state) {
    horizontal::HorizontalScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    // The slowest run of the laid-out masses: 554 ticks before it ends.
    screen.HScroll1.setValue(101);
    screen.HScroll3.setValue(49);
    screen.Command1.click();
    for (auto _ : state) {
        screen.Timer1.fire();
        if (!screen.Timer1.ticking()) {
            state.PauseTiming();
            screen.Command1.click();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(image->image().constBits());
    reportShareOfTick(state);
}
BENCHMARK(BM_HorizontalTick)->UseRealTime();

void BM_HorizontalRefresh(benchmark::State& state) {
    horizontal::HorizontalScreen screen;
    auto image = testing_support::attachImage(screen.Picture1);
    screen.raiseLoad();
    int mass2Bar = 51;
    for (auto _ : state) {
        mass2Bar = mass2Bar == 51 ? 81 : 51;
        screen.HScroll2.setValue(mass2Bar);
    }
    benchmark::DoNotOptimize(image->image().constBits());
    reportShareOfTick(state);
}
BENCHMARK(BM_HorizontalRefresh)->UseRealTime();

}  // namespace
