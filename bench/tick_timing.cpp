// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one tick and of one scroll refresh on each simulation screen, drawn into the pixel
// buffer that the web page shows: a plain timing loop, so that it builds for the desktop and for
// WebAssembly alike (bench/run-web runs both and prints them side by side). Screens are driven by
// the names of their controls. Prints one line per case: its name, microseconds per event, and
// that time as a share of the 100 ms between ticks.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/device_pixels.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/screen.h"
#include "run/ticks.h"
#include "shell/navigation.h"

namespace {

using Clock = std::chrono::steady_clock;

// A loaded screen drawing into its own pixel buffer at ratio 1.
struct Drawn {
    explicit Drawn(const std::string& name) : screen(shell::makeProgramScreen(name)) {
        auto& picture = screen->control<canvas::PictureBox>("Picture1");
        pixels = std::make_unique<canvas::pixels::PixelSurface>(
            canvas::pictureInteriorDip(picture.geometry()), 1.0, picture.BackColor);
        picture.setSurface(pixels.get());
        screen->raiseLoad();
    }
    canvas::HScrollBar& bar(const char* name) { return screen->control<canvas::HScrollBar>(name); }
    canvas::Timer& timer() { return screen->control<canvas::Timer>("Timer1"); }
    canvas::CommandButton& start() { return screen->control<canvas::CommandButton>("Command1"); }

    std::unique_ptr<canvas::Screen> screen;
    std::unique_ptr<canvas::pixels::PixelSurface> pixels;
};

// Microseconds per event: the best of a few rounds, each timing `event` for a while, so that a
// busy machine shows less. `between` runs untimed after each event.
double microsecondsPerEvent(const std::function<void()>& event,
                            const std::function<void()>& between) {
    constexpr auto kRound = std::chrono::milliseconds(100);
    constexpr int kRounds = 5;
    constexpr int kWarmUp = 50;
    for (int i = 0; i < kWarmUp; ++i) {
        event();
        between();
    }
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        Clock::duration spent{};
        long events = 0;
        while (spent < kRound) {
            const auto before = Clock::now();
            event();
            spent += Clock::now() - before;
            ++events;
            between();
        }
        const double perEvent =
            std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(events);
        if (round == 0 || perEvent < best) best = perEvent;
    }
    return best;
}

// Ticks of one long run, started again whenever it ends.
double tick(const char* screenName, const std::vector<std::pair<const char*, int>>& bars) {
    Drawn d(screenName);
    for (const auto& [name, value] : bars) d.bar(name).setValue(value);
    d.start().click();
    return microsecondsPerEvent([&] { d.timer().fire(); },
                                [&] {
                                    if (!d.timer().ticking()) d.start().click();
                                });
}

// A bar moved back and forth between two values; every move is one refresh.
double refresh(const char* screenName, const std::vector<std::pair<const char*, int>>& bars,
               const char* moved, int from, int to) {
    Drawn d(screenName);
    for (const auto& [name, value] : bars) d.bar(name).setValue(value);
    canvas::HScrollBar& bar = d.bar(moved);
    int value = from;
    return microsecondsPerEvent(
        [&] {
            value = value == from ? to : from;
            bar.setValue(value);
        },
        [] {});
}

void print(const char* name, double microseconds) {
    const double share = microseconds / 1000.0 / canvas::kTickIntervalMs;
    std::printf("%-18s %10.1f us %8.4f %%\n", name, microseconds, share * 100);
}

}  // namespace

int main() {
    // The longest run: 45 degrees with friction 1.000.
    print("InclinedTick", tick("Form2", {{"HScroll2", 1000}, {"HScroll1", 45}}));
    print("InclinedRefresh", refresh("Form2", {{"HScroll2", 500}}, "HScroll1", 30, 60));
    // A long run: 100 kg on the table, 50 kg hanging, friction 0.49.
    print("HorizontalTick", tick("Form3", {{"HScroll1", 101}, {"HScroll3", 49}}));
    print("HorizontalRefresh", refresh("Form3", {}, "HScroll2", 51, 81));
    // The longest run: 100 kg against 99 kg.
    print("AtwoodTick", tick("Form6", {{"HScroll1", 101}, {"HScroll2", 100}}));
    print("AtwoodRefresh", refresh("Form6", {}, "HScroll1", 31, 91));
    return 0;
}
