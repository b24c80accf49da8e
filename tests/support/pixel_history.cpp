// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pixel_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "canvas/controls.h"
#include "canvas/device_pixels.h"
#include "shell/navigation.h"
#include "tests/support/driving.h"
#include "tests/support/pixel_pictures.h"

namespace testing_support {

namespace {

using canvas::pixels::PixelSurface;

// A call's figure regardless of its colour and of the direction a segment was drawn in.
auto shapeOf(const DrawCall& c) {
    float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    if (c.kind == DrawCall::Kind::Line && std::tie(x2, y2) < std::tie(x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return std::make_tuple(static_cast<int>(c.kind), x1, y1, x2, y2, c.cx, c.cy, c.radius, c.x, c.y,
                           c.startRad, c.endRad, c.penWidth, c.sizePt, c.text);
}

// Whether segment d lies on segment e: both its ends within a thousandth of a twip of e's line
// and between e's ends. Erasing a longer segment along the same line removes a shorter one.
bool liesOn(const DrawCall& d, const DrawCall& e) {
    if (d.kind != DrawCall::Kind::Line || e.kind != DrawCall::Kind::Line) return false;
    if (d.penWidth != e.penWidth) return false;
    const double ex = static_cast<double>(e.x2) - e.x1;
    const double ey = static_cast<double>(e.y2) - e.y1;
    const double length2 = ex * ex + ey * ey;
    if (length2 == 0) return false;
    const double length = std::sqrt(length2);
    auto within = [&](float x, float y) {
        const double px = static_cast<double>(x) - e.x1;
        const double py = static_cast<double>(y) - e.y1;
        const double along = (px * ex + py * ey) / length;
        const double across = std::fabs(px * ey - py * ex) / length;
        return across < 1e-3 && along > -1e-3 && along < length + 1e-3;
    };
    return within(d.x1, d.y1) && within(d.x2, d.y2);
}

void replay(canvas::Surface& s, const DrawCall& c) {
    switch (c.kind) {
        case DrawCall::Kind::Line:
            s.line(c.x1, c.y1, c.x2, c.y2, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::FillRect:
            s.fillRect(c.x1, c.y1, c.x2, c.y2, c.colour);
            break;
        case DrawCall::Kind::Circle:
            s.circle(c.cx, c.cy, c.radius, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::Arc:
            s.arc(c.cx, c.cy, c.radius, c.startRad, c.endRad, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::Text:
            s.text(c.x, c.y, c.text, c.colour, c.sizePt);
            break;
    }
}

canvas::PictureBox& pictureOf(canvas::Screen& screen) {
    return screen.control<canvas::PictureBox>("Picture1");
}

std::string fileName(const std::string& screen, const std::string& what, double ratio) {
    return screen + "_" + what + "_" + ratioName(ratio);
}

}  // namespace

DrawnScreen::DrawnScreen(const std::string& name, double devicePixelRatio)
    : screen_(shell::makeProgramScreen(name)) {
    canvas::PictureBox& picture = pictureOf(*screen_);
    drawn_ = std::make_unique<RecordedPicture<PixelSurface>>(
        picture, attachPixels(picture, devicePixelRatio));
    screen_->raiseLoad();
}

PixelSurface DrawnScreen::survivingPicture() const {
    std::vector<const DrawCall*> standing;
    for (const DrawCall& c : drawn_->calls().calls()) {
        if (c.colour == pictureOf(*screen_).BackColor && c.kind != DrawCall::Kind::FillRect) {
            const auto erased = std::erase_if(standing, [&](const DrawCall* d) {
                return d->colour != c.colour && (shapeOf(*d) == shapeOf(c) || liesOn(*d, c));
            });
            if (erased > 0) continue;
        }
        standing.push_back(&c);
    }
    PixelSurface clean(canvas::pictureInteriorDip(pictureOf(*screen_).geometry()),
                       picture().devicePixelRatio(), pictureOf(*screen_).BackColor);
    for (const DrawCall* c : standing) replay(clean, *c);
    return clean;
}

std::unique_ptr<DrawnScreen> freshLike(DrawnScreen& shown, const std::string& name,
                                       double devicePixelRatio) {
    auto fresh = std::make_unique<DrawnScreen>(name, devicePixelRatio);
    bringBarsTo(fresh->screen(), barValues(shown.screen()));
    return fresh;
}

void checkHistory(const std::string& screenName, const History& history, double ratio) {
    DrawnScreen tested(screenName, ratio);
    for (std::size_t i = 0; i < history.steps.size(); ++i) {
        tested.apply(history.steps[i]);
        const PixelSurface surviving = tested.survivingPicture();
        ASSERT_EQ(differingPixels(tested.picture(), surviving), 0)
            << "a trace or a cut after step " << i << ": "
            << saveForInspection(tested.picture(), fileName(screenName, history.name, ratio))
            << " vs "
            << saveForInspection(surviving,
                                 fileName(screenName, history.name + std::string("_clean"), ratio));
    }
    const auto fresh = freshLike(tested, screenName, ratio);
    EXPECT_EQ(differingPixels(tested.picture(), fresh->picture()), 0)
        << saveForInspection(tested.picture(), fileName(screenName, history.name, ratio)) << " vs "
        << saveForInspection(fresh->picture(),
                             fileName(screenName, history.name + std::string("_fresh"), ratio));
    EXPECT_EQ(differingPixels(fresh->picture(), fresh->survivingPicture()), 0);
}

int checkRun(const std::string& screenName, const std::vector<HistoryStep>& setup, double ratio,
             int every) {
    DrawnScreen tested(screenName, ratio);
    for (const HistoryStep& step : setup) tested.apply(step);
    tested.apply(history_words::kStart);
    auto& timer = tested.screen().control<canvas::Timer>("Timer1");
    int moved = 0;
    for (int tick = 1; timer.ticking(); ++tick) {
        if (tick > kRunTickBound) {
            ADD_FAILURE() << "the run goes on past " << kRunTickBound << " ticks";
            break;
        }
        timer.fire();
        if (timer.ticking()) ++moved;
        if (tick % every != 0 && timer.ticking()) continue;
        const PixelSurface surviving = tested.survivingPicture();
        const long differing = differingPixels(tested.picture(), surviving);
        EXPECT_EQ(differing, 0) << "tick " << tick << " "
                                << saveForInspection(tested.picture(),
                                                     fileName(screenName, "run", ratio))
                                << " vs "
                                << saveForInspection(surviving,
                                                     fileName(screenName, "run_clean", ratio));
        if (differing) break;
    }
    saveForInspection(tested.picture(), fileName(screenName, "run_end", ratio));
    return moved;
}

TEST_P(PixelHistories, EveryStepLeavesOnlyTheStandingFiguresAndTheLastTheFreshPicture) {
    checkHistory(GetParam().screen, *GetParam().history, GetParam().ratio);
}

void checkRuns(const std::string& screenName, const std::vector<RunCheck>& runs, int moving) {
    for (const RunCheck& run : runs) {
        std::string setting;
        for (const HistoryStep& step : run.setup) {
            setting += std::string(step.control) + " " + std::to_string(step.value) + ", ";
        }
        SCOPED_TRACE(setting + ratioName(run.ratio));
        EXPECT_GT(checkRun(screenName, run.setup, run.ratio, 1), moving);
    }
}

}  // namespace testing_support
