// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page keeps to draw a picture again at a new device pixel ratio (a zoom, another
// monitor), after a long session, and how long that redraw takes. Each simulation screen goes
// through an hour of a student's use: bar changes, runs to the end and runs stopped half-way, at
// 100 ms a tick and half a second a change, drawn into the pixel buffer and its ShapeRecord. Then
// the record is replayed into a fresh buffer at each ratio. A plain timing loop, built for the
// desktop and for WebAssembly (bench/run-web). Prints one line per screen and ratio: the calls
// drawn in the session, the calls kept, their kilobytes, and milliseconds per redraw.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "canvas/device_pixels.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/pixels/shape_record.h"
#include "canvas/screen.h"
#include "canvas/tee_surface.h"
#include "run/ticks.h"
#include "shell/navigation.h"

namespace {

using Clock = std::chrono::steady_clock;

// A student's hour on one screen, with a fixed seed: the same session in both builds.
struct Session {
    explicit Session(const std::string& name) : screen(shell::makeProgramScreen(name)) {
        auto& picture = screen->control<canvas::PictureBox>("Picture1");
        interior = canvas::pictureInteriorDip(picture.geometry());
        background = picture.BackColor;
        pixels = std::make_unique<canvas::pixels::PixelSurface>(interior, 1.0, background);
        record = std::make_unique<canvas::pixels::ShapeRecord>(interior, background);
        surface = std::make_unique<canvas::TeeSurface>(*pixels, *record);
        picture.setSurface(surface.get());
        screen->raiseLoad();
        for (canvas::Control* control : screen->controls()) {
            if (control->kind() == canvas::ControlKind::HScrollBar) {
                bars.push_back(static_cast<canvas::HScrollBar*>(control));
            }
        }
    }

    // A whole number below `n` from the generator's own bits, the same on every C++ library.
    int below(int n) { return static_cast<int>(generator() % static_cast<std::uint32_t>(n)); }

    void play(double seconds) {
        constexpr double kChangeSeconds = 0.5;
        constexpr double kTickSeconds = canvas::kTickIntervalMs / 1000.0;
        auto& timer = screen->control<canvas::Timer>("Timer1");
        auto& start = screen->control<canvas::CommandButton>("Command1");
        auto& stop = screen->control<canvas::CommandButton>("Command3");
        double spent = 0;
        while (spent < seconds) {
            // A few changes, then a run: to its end, or stopped after up to 10 s.
            for (int changes = 1 + below(4); changes > 0; --changes) {
                canvas::HScrollBar& bar = *bars[below(static_cast<int>(bars.size()))];
                bar.userSetValue(bar.Min() + below(bar.Max() - bar.Min() + 1));
                spent += kChangeSeconds;
            }
            start.click();
            const int stopAfter = below(2) == 0 ? below(100) : -1;
            for (int ticks = 0; timer.ticking() && spent < seconds; ++ticks) {
                if (ticks == stopAfter) {
                    stop.click();
                    break;
                }
                timer.fire();
                spent += kTickSeconds;
            }
            ++runs;
        }
    }

    std::unique_ptr<canvas::Screen> screen;
    canvas::DipSize interior;
    canvas::Rgb background;
    std::unique_ptr<canvas::pixels::PixelSurface> pixels;
    std::unique_ptr<canvas::pixels::ShapeRecord> record;
    std::unique_ptr<canvas::TeeSurface> surface;
    std::vector<canvas::HScrollBar*> bars;
    std::mt19937 generator{20261225};
    int runs = 0;
};

// Milliseconds per redraw at `ratio`: a fresh buffer and the record replayed into it, the best
// of a few.
double redrawMs(const Session& session, double ratio) {
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        const auto before = Clock::now();
        canvas::pixels::PixelSurface fresh(session.interior, ratio, session.background);
        session.record->replay(fresh);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        if (round == 0 || ms < best) best = ms;
    }
    return best;
}

}  // namespace

// The session's length in minutes may be given; an hour by default.
int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60;
    for (const char* name : {"Form2", "Form3", "Form6"}) {
        Session session(name);
        session.play(minutes * 60);
        for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
            std::printf("%s runs %d calls %zu kept %zu KiB %.1f ratio %.1f redraw %.2f ms\n", name,
                        session.runs, session.record->recorded(), session.record->kept(),
                        static_cast<double>(session.record->bytes()) / 1024.0, ratio,
                        redrawMs(session, ratio));
        }
    }
    return 0;
}
