// SPDX-License-Identifier: GPL-3.0-or-later
// Every force arrow of every screen's figure, across a table of settings at rest, during runs and
// in the first picture, drawn as the screen draws it and checked on the calls that reach the
// surface: a half-circle head is half a turn that bulges along its shaft, its apex on the tip
// (the inclined plane's weight alone reaches 60 (1 - sin theta) beyond it); a ring sits on the
// tip; and an arrow goes without a head exactly where the figure has none.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "atwood/atwood_screen.h"
#include "canvas/figure.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "physics/constants.h"
#include "tests/support/driving.h"
#include "tests/support/recording_surface.h"

namespace {

using testing_support::DrawCall;

// One arrow of a screen's figure, and where its head sits.
template <typename Part>
struct ArrowRule {
    Part part;
    const char* name;
    // The head sits on the shaft's first end (the component of the weight along the plane).
    bool headAtFrom = false;
    // Twips the apex reaches beyond the tip along the shaft.
    double apexBeyondTip = 0;
};

// A setting of a screen: its bars in reading order, then `ticks` ticks of a run. No bars: the
// first picture. `heads`: one letter per arrow of the screen's rules, in their order, h for a
// half circle, o for a ring, - for none.
struct ArrowCase {
    std::vector<int> bars;
    int ticks;
    const char* heads;
};

std::string nameOf(const ArrowCase& c) {
    if (c.bars.empty()) return "the first picture";
    // Appended piece by piece: GCC 12 at -O3 takes "text" + std::string for an overlapping copy.
    std::string out = "bars";
    for (int b : c.bars) out.append(" ").append(std::to_string(b));
    return out.append(", ").append(std::to_string(c.ticks)).append(" ticks");
}

// The calls an arrow reaches the surface with, drawn as a screen draws it.
std::vector<DrawCall> callsOf(const canvas::ForceArrow& arrow) {
    canvas::PictureBox picture("Picture1");
    testing_support::RecordingSurface recorder;
    picture.setSurface(&recorder);
    picture.DrawWidth = 2;
    canvas::draw(picture, arrow, canvas::kRed);
    return recorder.calls();
}

void checkArrow(const canvas::ForceArrow& arrow, bool headAtFrom, double apexBeyondTip,
                char expected) {
    const std::vector<DrawCall> calls = callsOf(arrow);
    ASSERT_FALSE(calls.empty());
    const DrawCall& shaft = calls.front();
    ASSERT_EQ(shaft.kind, DrawCall::Kind::Line);
    const double tipX = headAtFrom ? shaft.x1 : shaft.x2;
    const double tipY = headAtFrom ? shaft.y1 : shaft.y2;
    const double alongX = headAtFrom ? shaft.x1 - shaft.x2 : shaft.x2 - shaft.x1;
    const double alongY = headAtFrom ? shaft.y1 - shaft.y2 : shaft.y2 - shaft.y1;
    const double length = std::hypot(alongX, alongY);
    switch (expected) {
        case '-':
            EXPECT_EQ(calls.size(), 1u) << "a head where the figure has none";
            return;
        case 'o': {
            ASSERT_EQ(calls.size(), 2u) << "no head";
            const DrawCall& ring = calls[1];
            ASSERT_EQ(ring.kind, DrawCall::Kind::Circle) << "not a ring";
            EXPECT_EQ(ring.radius, static_cast<float>(canvas::kZeroForceRingRadius));
            EXPECT_EQ(ring.cx, static_cast<float>(tipX)) << "the ring is off the tip";
            EXPECT_EQ(ring.cy, static_cast<float>(tipY)) << "the ring is off the tip";
            return;
        }
        default: {
            ASSERT_EQ(calls.size(), 2u) << "no head";
            const DrawCall& arc = calls[1];
            ASSERT_EQ(arc.kind, DrawCall::Kind::Arc) << "not a half circle";
            EXPECT_EQ(arc.radius, static_cast<float>(canvas::kArrowHeadRadius));
            // Counter-clockwise on the screen from the start to the end angle, y downward.
            double span = arc.endRad - arc.startRad;
            if (span < 0) span += 2 * std::numbers::pi;
            EXPECT_NEAR(span, std::numbers::pi, 1e-4) << "not half a turn";
            const double middle = arc.startRad + span / 2;
            const double bulgeX = std::cos(middle);
            const double bulgeY = -std::sin(middle);
            const double r = canvas::kArrowHeadRadius;
            const double apexX = arc.cx + r * bulgeX;
            const double apexY = arc.cy + r * bulgeY;
            double expectedX = tipX;
            double expectedY = tipY;
            // A shaft shorter than a twip has no direction a student could see: at 90 degrees the
            // normal and the perpendicular component are a few thousandths long, and with pi as
            // 3.1416 they even point the wrong way.
            if (length >= 1) {
                const double ux = alongX / length;
                const double uy = alongY / length;
                EXPECT_GT(bulgeX * ux + bulgeY * uy, 0.9999)
                    << "the head bulges away from the arrow's direction (a cup)";
                expectedX = tipX + apexBeyondTip * ux;
                expectedY = tipY + apexBeyondTip * uy;
            }
            EXPECT_NEAR(apexX, expectedX, 0.05) << "the apex is off the tip";
            EXPECT_NEAR(apexY, expectedY, 0.05) << "the apex is off the tip";
            return;
        }
    }
}

template <typename Part>
void checkFigure(const canvas::Figure<Part>& figure, const std::vector<ArrowRule<Part>>& rules,
                 const std::string& heads) {
    ASSERT_EQ(heads.size(), rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE(rules[i].name);
        checkArrow(figure.template get<canvas::ForceArrow>(rules[i].part), rules[i].headAtFrom,
                   rules[i].apexBeyondTip, heads[i]);
    }
}

// The screen at the case's setting: a loaded screen, its bars brought there, its run started and
// ticked.
template <typename ScreenT>
void showCase(ScreenT& screen, const ArrowCase& c) {
    screen.raiseLoad();
    if (c.bars.empty()) return;
    testing_support::bringBarsTo(screen, c.bars);
    if (c.ticks == 0) return;
    screen.startButton.click();
    for (int i = 0; i < c.ticks; ++i) screen.timer.fire();
    ASSERT_EQ(testing_support::runControlsOf(screen), testing_support::kRunning);
}

TEST(ArrowGeometry, InclinedPlane) {
    using inclined::InclinedPart;
    const ArrowCase cases[] = {
        {{}, 0, "hh"},
        // Flat: the component along the plane has no length but a head; no friction arrow.
        {{0, 0}, 0, "hhhh-"},
        {{0, 500}, 0, "hhhh-"},
        {{30, 0}, 0, "hhhh-"},
        {{30, 200}, 0, "hhhhh"},
        {{10, 200}, 0, "hhhhh"},
        {{45, 1000}, 0, "hhhhh"},
        {{68, 300}, 0, "hhhhh"},
        {{89, 500}, 0, "hhhhh"},
        // Upright: no head along the plane and none on the friction, whose arc would pass a turn.
        {{90, 0}, 0, "hh-h-"},
        {{90, 500}, 0, "hh-h-"},
        {{45, 500}, 20, "hhhhh"},
        {{30, 0}, 40, "hhhh-"},
        {{90, 400}, 10, "hh-h-"},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(nameOf(c));
        inclined::InclinedScreen screen;
        showCase(screen, c);
        const double W = screen.picture.Width();
        const double H = screen.picture.Height();
        const double theta = screen.angleBar.Value() * 3.1416 / 180;
        const double weightBeyond = canvas::kArrowHeadRadius * (1 - std::sin(theta));
        if (c.bars.empty()) {
            checkFigure(inclined::firstFigureOf(inclined::loadScene(W, H), W, H, canvas::kPi),
                        {{InclinedPart::Weight, "weight", false, weightBeyond},
                         {InclinedPart::Normal, "normal"}},
                        c.heads);
            continue;
        }
        checkFigure(screen.state().drawnFigure,
                    {{InclinedPart::Weight, "weight", false, weightBeyond},
                     {InclinedPart::Perpendicular, "perpendicular"},
                     {InclinedPart::AlongPlane, "along the plane", true},
                     {InclinedPart::Normal, "normal"},
                     {InclinedPart::Friction, "friction"}},
                    c.heads);
    }
}

TEST(ArrowGeometry, HorizontalPlane) {
    using horizontal::HorizontalPart;
    // Bars: block 1's mass plus 1, the friction's hundredths, block 2's mass plus 1. A force of
    // zero ends in a ring.
    const ArrowCase cases[] = {
        {{}, 0, "hhoh"},
        {{51, 0, 51}, 0, "hhoh"},
        {{51, 30, 51}, 0, "hhhh"},
        {{51, 30, 1}, 0, "ooho"},
        {{1, 0, 51}, 0, "oooh"},
        {{1, 0, 1}, 0, "oooo"},
        {{101, 100, 101}, 0, "hhhh"},
        {{51, 0, 51}, 20, "hhoh"},
        {{101, 49, 51}, 30, "hhhh"},
        {{1, 0, 101}, 15, "oooh"},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(nameOf(c));
        horizontal::HorizontalScreen screen;
        showCase(screen, c);
        checkFigure(screen.state().drawnFigure,
                    {{HorizontalPart::Tension1, "tension on block 1"},
                     {HorizontalPart::Tension2, "tension on block 2"},
                     {HorizontalPart::Friction, "friction"},
                     {HorizontalPart::Weight, "weight of block 2"}},
                    c.heads);
    }
}

TEST(ArrowGeometry, AtwoodMachine) {
    using atwood::AtwoodPart;
    // Bars: the masses plus 1. A force of zero ends in a ring.
    const ArrowCase cases[] = {
        {{}, 0, "hhhh"},          {{61, 41}, 0, "hhhh"},  {{1, 51}, 0, "ohoo"},
        {{51, 1}, 0, "hooo"},     {{1, 1}, 0, "oooo"},    {{101, 101}, 0, "hhhh"},
        {{61, 41}, 30, "hhhh"},   {{21, 81}, 25, "hhhh"}, {{1, 31}, 20, "ohoo"},
        {{101, 100}, 60, "hhhh"},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(nameOf(c));
        atwood::AtwoodScreen screen;
        showCase(screen, c);
        checkFigure(screen.state().drawnFigure,
                    {{AtwoodPart::Weight1, "weight of block 1"},
                     {AtwoodPart::Weight2, "weight of block 2"},
                     {AtwoodPart::Tension1, "tension on block 1"},
                     {AtwoodPart::Tension2, "tension on block 2"}},
                    c.heads);
    }
}

}  // namespace
