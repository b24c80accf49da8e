// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pixel_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "canvas/controls.h"
#include "canvas/layout.h"
#include "shell/navigation.h"
#include "tests/support/pixel_pictures.h"
#include "tests/support/screen_bars.h"

namespace testing_support {

namespace {

using canvas::DrawCall;
using canvas::pixels::PixelSurface;

// Runs end by themselves within a few hundred ticks; a runaway stops here.
constexpr int kTickGuard = 5000;

// A call's figure regardless of its colour and of the direction a segment was drawn in.
auto shapeOf(const DrawCall& c) {
    float a = c.a, b = c.b, x = c.c, y = c.d;
    if (c.kind == DrawCall::Kind::Line && std::tie(x, y) < std::tie(a, b)) {
        std::swap(a, x);
        std::swap(b, y);
    }
    return std::make_tuple(static_cast<int>(c.kind), a, b, x, y, c.startRad, c.endRad, c.penWidth,
                           c.sizePt, c.text);
}

// Whether segment d lies on segment e: both its ends within a thousandth of a twip of e's line
// and between e's ends. Erasing a longer segment along the same line removes a shorter one.
bool liesOn(const DrawCall& d, const DrawCall& e) {
    if (d.kind != DrawCall::Kind::Line || e.kind != DrawCall::Kind::Line) return false;
    if (d.penWidth != e.penWidth) return false;
    const double ex = static_cast<double>(e.c) - e.a;
    const double ey = static_cast<double>(e.d) - e.b;
    const double length2 = ex * ex + ey * ey;
    if (length2 == 0) return false;
    const double length = std::sqrt(length2);
    auto within = [&](float x, float y) {
        const double px = static_cast<double>(x) - e.a;
        const double py = static_cast<double>(y) - e.b;
        const double along = (px * ex + py * ey) / length;
        const double across = std::fabs(px * ey - py * ex) / length;
        return across < 1e-3 && along > -1e-3 && along < length + 1e-3;
    };
    return within(d.a, d.b) && within(d.c, d.d);
}

void replay(canvas::Surface& s, const DrawCall& c) {
    switch (c.kind) {
        case DrawCall::Kind::Line:
            s.line(c.a, c.b, c.c, c.d, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::FillRect:
            s.fillRect(c.a, c.b, c.c, c.d, c.colour);
            break;
        case DrawCall::Kind::Circle:
            s.circle(c.a, c.b, c.c, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::Arc:
            s.arc(c.a, c.b, c.c, c.startRad, c.endRad, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::Text:
            s.text(c.a, c.b, c.text, c.colour, c.sizePt);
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
    pixels_ = attachPixels(picture, devicePixelRatio);
    tee_ = std::make_unique<TeeSurface>(*pixels_, calls_);
    picture.setSurface(tee_.get());
    screen_->raiseLoad();
}

void DrawnScreen::apply(const HistoryStep& step) {
    canvas::Screen& s = *screen_;
    switch (step.op) {
        case HistoryStep::SetValue:
            s.control<canvas::HScrollBar>(step.control).setValue(step.value);
            break;
        case HistoryStep::UserSetValue:
            s.control<canvas::HScrollBar>(step.control).userSetValue(step.value);
            break;
        case HistoryStep::MoveBar: {
            auto& bar = s.control<canvas::HScrollBar>(step.control);
            if (bar.Value() == step.value) {
                bar.userSetValue(step.value == bar.Max() ? step.value - 1 : step.value + 1);
            }
            bar.userSetValue(step.value);
            break;
        }
        case HistoryStep::LargeStep:
            s.control<canvas::HScrollBar>(step.control).userStepLarge(step.value);
            break;
        case HistoryStep::Click:
            s.control<canvas::CommandButton>(step.control).click();
            break;
        case HistoryStep::Ticks:
            for (int i = 0; i < step.value; ++i) s.control<canvas::Timer>(step.control).fire();
            break;
        case HistoryStep::ToEnd: {
            auto& timer = s.control<canvas::Timer>(step.control);
            for (int i = 0; timer.ticking() && i < kTickGuard; ++i) timer.fire();
            break;
        }
    }
}

PixelSurface DrawnScreen::survivingPicture() const {
    std::vector<const DrawCall*> standing;
    for (const DrawCall& c : calls_.calls()) {
        if (c.colour == pictureOf(*screen_).BackColor && c.kind != DrawCall::Kind::FillRect) {
            const auto erased = std::erase_if(standing, [&](const DrawCall* d) {
                return d->colour != c.colour && (shapeOf(*d) == shapeOf(c) || liesOn(*d, c));
            });
            if (erased > 0) continue;
        }
        standing.push_back(&c);
    }
    PixelSurface clean(canvas::pictureInteriorDip(pictureOf(*screen_).geometry()),
                       pixels_->devicePixelRatio(), pictureOf(*screen_).BackColor);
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
    tested.apply({HistoryStep::Click, "Command1"});
    auto& timer = tested.screen().control<canvas::Timer>("Timer1");
    int moved = 0;
    for (int tick = 1; timer.ticking() && tick < kTickGuard; ++tick) {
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

}  // namespace testing_support
