// SPDX-License-Identifier: GPL-3.0-or-later
// A picture drawn again at another device pixel ratio, as the web page does after a zoom, from
// the calls its ShapeRecord kept: after every history of every simulation screen and after a long
// session of a student's use, the replay gives at each ratio exactly the pixels that every call
// drawn there from the first gives; and what the record keeps stays bounded.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "atwood/tests/atwood_histories.h"
#include "canvas/device_pixels.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/pixels/shape_record.h"
#include "horizontal/tests/horizontal_histories.h"
#include "inclined/tests/inclined_histories.h"
#include "shell/navigation.h"
#include "tests/support/pixel_pictures.h"
#include "tests/support/recorded_picture.h"
#include "tests/support/recording_surface.h"

namespace {

using canvas::pixels::PixelSurface;
using canvas::pixels::ShapeRecord;
using testing_support::History;
using testing_support::RecordingSurface;

// The ratios of a page after a zoom or a scaling to a small window, fractional ones among them.
constexpr double kRatios[] = {1, 1.25, 1.375, 1.5, 2, 3};

// A screen made by name, its picture drawing into a record and a recorder of every call.
struct Recorded {
    explicit Recorded(const std::string& name) : screen(shell::makeProgramScreen(name)) {
        auto& picture = screen->control<canvas::PictureBox>("Picture1");
        interior = canvas::pictureInteriorDip(picture.geometry());
        background = picture.BackColor;
        record = std::make_unique<ShapeRecord>(interior, background);
        tee = std::make_unique<testing_support::TeeSurface>(*record, calls);
        picture.setSurface(tee.get());
        screen->setNavigator(&navigator);
        screen->raiseLoad();
    }

    // Pixels in which the record's replay at `ratio` differs from every call drawn there.
    long differing(double ratio) const {
        PixelSurface direct(interior, ratio, background);
        for (const auto& call : calls.calls()) testing_support::replay(direct, call);
        PixelSurface replayed(interior, ratio, background);
        record->replay(replayed);
        return testing_support::differingPixels(direct, replayed);
    }

    void expectExact(const std::string& what) const {
        for (const double ratio : kRatios) {
            EXPECT_EQ(differing(ratio), 0) << what << " at ratio " << ratio;
        }
    }

    std::unique_ptr<canvas::Screen> screen;
    testing_support::NavigatorStub navigator;
    canvas::DipSize interior;
    canvas::Rgb background;
    RecordingSurface calls;
    std::unique_ptr<ShapeRecord> record;
    std::unique_ptr<testing_support::TeeSurface> tee;
};

struct HistoryOf {
    const char* screen;
    const History* history;
};

void PrintTo(const HistoryOf& h, std::ostream* out) {
    *out << h.screen << " " << h.history->name;
}

std::vector<HistoryOf> allHistories() {
    std::vector<HistoryOf> all;
    auto add = [&all](const char* screen, std::span<const History> histories) {
        for (const History& h : histories) all.push_back({screen, &h});
    };
    add(inclined_testing::kScreenName, inclined_testing::kHistories);
    add(horizontal_testing::kScreenName, horizontal_testing::kHistories);
    add(atwood_testing::kScreenName, atwood_testing::kHistories);
    return all;
}

class EveryHistory : public ::testing::TestWithParam<HistoryOf> {};

TEST_P(EveryHistory, AReplayedPictureIsExactlyTheOneDrawnAtThatRatio) {
    Recorded r(GetParam().screen);
    r.expectExact("after loading");
    for (const auto& step : GetParam().history->steps) testing_support::apply(*r.screen, step);
    r.expectExact("after the history");
    EXPECT_LT(r.record->kept(), r.calls.calls().size());
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryHistory, ::testing::ValuesIn(allHistories()),
                         [](const ::testing::TestParamInfo<HistoryOf>& info) {
                             return std::string(info.param.screen) + "_" +
                                    info.param.history->name;
                         });

// Ten minutes of a student's use of each screen with a fixed seed: changes, runs to the end and
// runs stopped half-way. bench/redraw_timing.cpp follows an hour the same way.
TEST(ALongSession, KeepsFewCallsAndReplaysExactly) {
    for (const char* name : {"Form2", "Form3", "Form6"}) {
        Recorded r(name);
        std::mt19937 random(20261225);
        auto below = [&random](int n) { return static_cast<int>(random() % n); };
        std::vector<canvas::HScrollBar*> bars;
        for (canvas::Control* control : r.screen->controls()) {
            if (control->kind() == canvas::ControlKind::HScrollBar) {
                bars.push_back(static_cast<canvas::HScrollBar*>(control));
            }
        }
        auto& timer = r.screen->control<canvas::Timer>("Timer1");
        int ticks = 0;
        // 6,000 ticks of 100 ms, ten minutes.
        while (ticks < 6000) {
            for (int changes = 1 + below(4); changes > 0; --changes) {
                canvas::HScrollBar& bar = *bars[below(static_cast<int>(bars.size()))];
                bar.userSetValue(bar.Min() + below(bar.Max() - bar.Min() + 1));
            }
            r.screen->control<canvas::CommandButton>("Command1").click();
            const int stopAfter = below(2) == 0 ? below(100) : -1;
            for (int run = 0; timer.ticking() && ticks < 6000; ++run, ++ticks) {
                if (run == stopAfter) {
                    r.screen->control<canvas::CommandButton>("Command3").click();
                    break;
                }
                timer.fire();
            }
        }
        // The picture's static parts, the figure shown, the marks of a run and a few erasures
        // that cut into the static parts: never more than a few hundred calls.
        EXPECT_LT(r.record->kept(), 500u) << name << ", of " << r.record->recorded();
        r.expectExact(std::string(name) + " after ten minutes");
    }
}

}  // namespace
