// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>

#include "inclined/inclined_figure.h"
#include "inclined/inclined_physics.h"

namespace {

using inclined::InclinedScene;
using inclined::Point;

// The picture's width and height, twips.
constexpr double W = 6000;
// Equal to W, so the block's sides, 0.1 W and 0.1 H, are both 600 twips.
constexpr double H = 6000;

// Gives length without direction; tests that care which way an arrow points compare the
// coordinates themselves.
double distance(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Compared exactly, because the two values differ only in the last digits of a double and a
// tolerance would hide a swap of the product for the literal.
TEST(InclinedPhysics, TheSlideScaleIsTheDoubleProductNotTheLiteral) {
    EXPECT_EQ(inclined::kPlaneScaleTimesG, 6.370000000000001);
    EXPECT_NE(inclined::kPlaneScaleTimesG, 6.37);
}

// The angle conversion uses 3.1416, so 90 degrees lands just past a right angle and its cosine is
// about -0.0000037. Friction then adds up to 0.000036 to 9.8, hence the wider upper bound.
TEST(InclinedPhysics, At90DegreesTheBlockFallsFreelyWhateverTheFriction) {
    for (double mu : {0.0, 0.5, 1.0}) {
        EXPECT_GT(inclined::accelerationMps2({90, mu}), 9.8 - 1e-9);
        EXPECT_LT(inclined::accelerationMps2({90, mu}), 9.8 + 1e-4);
    }
    EXPECT_NEAR(inclined::accelerationMps2({30, 0}), 4.9, 1e-4);
    EXPECT_EQ(inclined::accelerationMps2({0, 0}), 0);
    // The formula is not clamped at 0: a flat plane with friction gives about -2.94, and canSlide
    // relies on the sign.
    EXPECT_LT(inclined::accelerationMps2({0, 0.3}), 0);
    // With 3.1416 for pi, the sine at 45 degrees exceeds the cosine by about 0.0000026; times 9.8
    // that leaves this small positive value, enough for canSlide to be true.
    EXPECT_NEAR(inclined::accelerationMps2({45, 1.0}), 0.000025, 0.000002);
    EXPECT_TRUE(inclined::canSlide({45, 1.0}));
    EXPECT_FALSE(inclined::canSlide({10, 0.2}));
    EXPECT_FALSE(inclined::canSlide({0, 0}));
}

// The friction arrow: kinetic (0.098 W mu cos) while mu <= tan, else the pull down the slope
// (0.098 W sin); up the slope in both cases. A vertical plane is below.
struct FrictionCase {
    int angleDeg;
    double mu;
    // Twips; 0 selects the check that the arrow's two ends coincide.
    double expectedLength;
};

std::ostream& operator<<(std::ostream& out, const FrictionCase& f) {
    return out << f.angleDeg << " deg, mu " << f.mu;
}

class FrictionArrow : public ::testing::TestWithParam<FrictionCase> {};

// Dividing the arrow's offsets by its length gives the cosine and sine of its direction, which is
// possible only for a positive length. The y difference is taken centre minus tip because y grows
// downward.
TEST_P(FrictionArrow, HasTheLengthOfTheFrictionAndPointsUpTheSlope) {
    const FrictionCase& f = GetParam();
    const InclinedScene scene = inclined::homeScene({f.angleDeg, f.mu}, W, H);
    EXPECT_NEAR(distance(scene.frictionTip, scene.blockCentre), f.expectedLength, 1e-6);
    if (f.expectedLength > 0) {
        // Towards the plane's top, parallel to the slope.
        const double theta = f.angleDeg * 3.1416 / 180;
        EXPECT_NEAR((scene.frictionTip.x - scene.blockCentre.x) / f.expectedLength, std::cos(theta),
                    1e-9);
        EXPECT_NEAR((scene.blockCentre.y - scene.frictionTip.y) / f.expectedLength, std::sin(theta),
                    1e-9);
    } else {
        EXPECT_EQ(scene.frictionTip, scene.blockCentre);
    }
}

// With 0.098 W = 588: at 45 degrees and 0.5 the kinetic length is about 207.9; at 10 degrees and
// 0.2 the static length is about 102.1. At 45 degrees and 1.0 the tangent is just above 1, so the
// case is still kinetic, about 415.8. The last two have no length, one for lack of friction and
// one for lack of pull.
INSTANTIATE_TEST_SUITE_P(
    Setups, FrictionArrow,
    ::testing::Values(FrictionCase{45, 0.5, 0.098 * W * 0.5 * std::cos(45 * 3.1416 / 180)},
                      FrictionCase{10, 0.2, 0.098 * W* std::sin(10 * 3.1416 / 180)},
                      FrictionCase{45, 1.0, 0.098 * W* std::cos(45 * 3.1416 / 180)},
                      FrictionCase{30, 0.0, 0}, FrictionCase{0, 0.4, 0}));

// At 90 degrees the tangent of 1.5708 rad is negative, which must not pass for static friction:
// a vertical wall holds nothing, so the arrow has the kinetic length, next to none.
TEST(FrictionArrowOnAVerticalPlane, HasNoLengthWithoutFrictionAndNextToNoneWithIt) {
    const InclinedScene frictionless = inclined::homeScene({90, 0.0}, W, H);
    EXPECT_EQ(frictionless.frictionTip, frictionless.blockCentre);
    for (double mu : {0.001, 0.5, 1.0}) {
        SCOPED_TRACE(mu);
        const InclinedScene s = inclined::homeScene({90, mu}, W, H);
        // The largest length here is 588 x 0.0000037, about 0.002 twips.
        EXPECT_LT(distance(s.frictionTip, s.blockCentre), 0.01);
        // An exact comparison, so the order of the factors matters: regrouping them can change the
        // last bit. The value is slightly negative, as the cosine is.
        EXPECT_EQ(inclined::frictionMagnitude({90, mu}, W),
                  0.01 * W * 9.8 * mu * std::cos(90 * 3.1416 / 180));
    }
}

TEST(InclinedScene, TheBlockStandsAtTheTopOfTheSlopeAtEveryAngle) {
    // The point (1200, 5100), about which the slope turns; the plane's top stays 4500 twips from
    // it and the start of the slide 3900, which is one metre.
    const Point foot{0.2 * W, 0.85 * H};
    for (int angle = 0; angle <= 90; angle += 5) {
        SCOPED_TRACE(angle);
        const InclinedScene s = inclined::homeScene({angle, 0.3}, W, H);
        EXPECT_NEAR(distance(foot, s.planeTop), 0.75 * W, 1e-6);
        EXPECT_NEAR(distance(foot, s.slideStart), 0.65 * W, 1e-6);
        EXPECT_NEAR(distance(s.cornerA, s.cornerB), 0.1 * W, 1e-6);
        EXPECT_NEAR(distance(s.cornerC, s.cornerD), 0.1 * W, 1e-6);
        EXPECT_NEAR(distance(s.cornerA, s.cornerC), 0.1 * H, 1e-6);
        // The gap of 150 twips between block and slope is the difference between the foot at 0.85
        // H and the stop line at 0.825 H.
        EXPECT_NEAR(distance(s.cornerA, s.slideStart), 0.025 * H, 1e-6);
        EXPECT_NEAR(distance(s.blockCentre, s.weightTip), 0.1 * W, 1e-6);
        // Slightly negative at 90 degrees, so the lengths below take its absolute value.
        const double c = std::cos(angle * 3.1416 / 180);
        EXPECT_NEAR(distance(s.blockCentre, s.weightPerpTip), 0.1 * W * std::abs(c), 1e-6);
        EXPECT_NEAR(distance(s.blockCentre, s.normalTip), 0.1 * W * std::abs(c), 1e-6);
        // The perpendicular and the along-the-plane components end at the weight's tip.
        EXPECT_NEAR(distance(s.weightPerpTip, s.weightTip),
                    0.1 * W * std::sin(angle * 3.1416 / 180), 1e-6);
    }
}

TEST(InclinedScene, TheFirstFigureIsTheFlatHomeFigureWithLongerUprightArrows) {
    const InclinedScene loaded = inclined::loadScene(W, H);
    const InclinedScene flat = inclined::homeScene({0, 0}, W, H);
    // Pointers to members let one loop compare the same field of both scenes; the weight, its
    // perpendicular part and the normal are checked separately below.
    for (auto member : {&InclinedScene::planeTop, &InclinedScene::cornerA, &InclinedScene::cornerB,
                        &InclinedScene::cornerC, &InclinedScene::cornerD,
                        &InclinedScene::blockCentre, &InclinedScene::frictionTip}) {
        EXPECT_NEAR((loaded.*member).x, (flat.*member).x, 1e-9);
        EXPECT_NEAR((loaded.*member).y, (flat.*member).y, 1e-9);
    }
    // The block's centre is at 0.775 H, so the weight and the normal each reach 0.1 H from it,
    // down and up.
    EXPECT_EQ(loaded.weightTip.y, 0.875 * H);
    EXPECT_EQ(loaded.normalTip.y, 0.675 * H);
    // On a flat plane the whole weight is perpendicular, which leaves no component along the
    // plane.
    EXPECT_EQ(loaded.weightPerpTip, loaded.weightTip);
}

TEST(InclinedRun, StartKeepsThePlaneTopAndMakesTheFrictionKinetic) {
    // Friction greater than the pull: static at home, kinetic in the start figure.
    const InclinedScene home = inclined::homeScene({10, 0.2}, W, H);
    const InclinedScene start = inclined::startScene(home.planeTop, {10, 0.2}, W, H);
    EXPECT_EQ(start.planeTop, home.planeTop);
    EXPECT_EQ(start.cornerA, home.cornerA);
    EXPECT_EQ(start.blockCentre, home.blockCentre);
    // About 102.1 twips at home against 115.8 at the start, far enough apart to tell static from
    // kinetic.
    EXPECT_NEAR(distance(home.frictionTip, home.blockCentre),
                0.098 * W * std::sin(10 * 3.1416 / 180), 1e-6);
    EXPECT_NEAR(distance(start.frictionTip, start.blockCentre),
                0.098 * W * 0.2 * std::cos(10 * 3.1416 / 180), 1e-6);
    // At 90 degrees the friction has next to no length at home and at the start alike.
    const InclinedScene upright = inclined::homeScene({90, 0.5}, W, H);
    const InclinedScene uprightStart = inclined::startScene(upright.planeTop, {90, 0.5}, W, H);
    EXPECT_EQ(uprightStart.frictionTip, upright.frictionTip);
}

TEST(InclinedRun, TheTicksAddUpToUniformlyAcceleratedMotionAndKeepTheShape) {
    const int angle = 45;
    const double mu = 0.5;
    const double a = inclined::accelerationMps2({angle, mu});
    const InclinedScene home = inclined::homeScene({angle, mu}, W, H);
    InclinedScene s = inclined::startScene(home.planeTop, {angle, mu}, W, H);
    double t = 0;
    double t0 = 0;
    // Each tick adds a(t² - t0²)/2, so the sum collapses to at²/2. Fifty ticks reach 0.5 s; with a
    // near 3.46 that is about 0.433 m, or 1689 twips.
    for (int tick = 0; tick < 50; ++tick) {
        t = t + 0.01;
        inclined::moveScene(s, {angle, mu}, W, t, t0);
        // Must follow the move: set earlier, both times would be equal and the block would not
        // slide.
        t0 = t;
    }
    const double theta = angle * 3.1416 / 180;
    const double slid = 0.65 * W * a * t * t / 2;
    // Downhill is to the left and down, so x falls while y grows.
    EXPECT_NEAR(s.cornerA.x, home.cornerA.x - slid * std::cos(theta), 1e-6);
    EXPECT_NEAR(s.cornerA.y, home.cornerA.y + slid * std::sin(theta), 1e-6);
    EXPECT_NEAR(inclined::distanceAt({angle, mu}, t), a * t * t / 2, 1e-12);
    EXPECT_EQ(s.planeTop, home.planeTop);
    for (auto member :
         {&InclinedScene::cornerB, &InclinedScene::cornerC, &InclinedScene::cornerD,
          &InclinedScene::blockCentre, &InclinedScene::weightTip, &InclinedScene::weightPerpTip,
          &InclinedScene::normalTip, &InclinedScene::frictionTip}) {
        // Offsets from cornerA are compared, so the test shows that block and arrows moved as one
        // rigid shape.
        EXPECT_NEAR((s.*member).x - s.cornerA.x, (home.*member).x - home.cornerA.x, 1e-6);
        EXPECT_NEAR((s.*member).y - s.cornerA.y, (home.*member).y - home.cornerA.y, 1e-6);
    }
}

TEST(InclinedRun, TheRunEndsAtTheFootOnAFlatPlaneOrWhenTheBlockCannotSlide) {
    using canvas::TickStep;
    InclinedScene s = inclined::homeScene({30, 0}, W, H);
    EXPECT_EQ(inclined::tickStep(s, {30, 0}, H), TickStep::Move);
    EXPECT_EQ(inclined::tickStep(s, {0, 0}, H), TickStep::EndRun);
    // The tangent of 30 degrees is about 0.577, so a coefficient of 1.0 ends the run although the
    // block is still at the top.
    EXPECT_EQ(inclined::tickStep(s, {30, 1.0}, H), TickStep::EndRun);
    // Exactly on the line, 4950 twips, the run goes on; the next double above it ends the run.
    // Only cornerA changes, so it alone decides.
    s.cornerA.y = 0.825 * H;
    EXPECT_EQ(inclined::tickStep(s, {30, 0}, H), TickStep::Move);
    s.cornerA.y = std::nextafter(0.825 * H, 1e9);
    EXPECT_EQ(inclined::tickStep(s, {30, 0}, H), TickStep::EndRun);
}

// At 90 degrees the heads along the plane and of the friction would need an arc angle past a
// full turn; every other angle keeps all arc angles within 0..2pi.
TEST(InclinedArrows, HeadsAreLeftOutExactlyAt90DegreesAndForAFrictionOfNoLength) {
    for (int angle = 0; angle <= 90; ++angle) {
        for (double mu : {0.0, 0.001, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << angle << " deg, mu " << mu);
            const InclinedScene s = inclined::homeScene({angle, mu}, W, H);
            using inclined::InclinedPart;
            const inclined::InclinedFigure figure =
                inclined::figureOf(s, {angle, mu}, W, H, 3.1416);
            // Returns a reference, because the loop below identifies arrows by comparing their
            // addresses.
            const auto arrow = [&](InclinedPart part) -> const canvas::ForceArrow& {
                return figure.get<canvas::ForceArrow>(part);
            };
            const auto hasHead = [](const canvas::ForceArrow& a) {
                return a.head.shape != canvas::ArrowHead::Shape::None;
            };
            EXPECT_EQ(hasHead(arrow(InclinedPart::AlongPlane)), angle != 90);
            // Compared with 0 and not tested for being positive, since the length is slightly
            // negative at 90 degrees with friction. On a flat plane it is 0 for every coefficient
            // used here.
            const bool frictionHasLength = inclined::frictionMagnitude({angle, mu}, W) != 0;
            EXPECT_EQ(hasHead(arrow(InclinedPart::Friction)), angle != 90 && frictionHasLength);
            for (const canvas::ForceArrow* a :
                 {&arrow(InclinedPart::Weight), &arrow(InclinedPart::Perpendicular),
                  &arrow(InclinedPart::AlongPlane), &arrow(InclinedPart::Normal),
                  &arrow(InclinedPart::Friction)}) {
                if (!hasHead(*a)) continue;
                // The shaft of the component along the plane is stored with its tip first, the
                // other shafts with their tip last.
                const Point tip =
                    a == &arrow(InclinedPart::AlongPlane) ? a->shaft.from : a->shaft.to;
                EXPECT_GE(a->head.startRad, 0);
                EXPECT_LE(a->head.startRad, 2 * std::numbers::pi);
                EXPECT_GE(a->head.endRad, 0);
                EXPECT_LE(a->head.endRad, 2 * std::numbers::pi);
                // The weight's head is the lower half circle 60 sin(theta) above its tip.
                if (a == &arrow(InclinedPart::Weight)) continue;
                // The apex of the half circle touches the arrow's tip.
                const double mid = a->head.startRad < a->head.endRad
                                       ? (a->head.startRad + a->head.endRad) / 2
                                       : (a->head.startRad + a->head.endRad) / 2 + std::numbers::pi;
                // The head's radius is 60 twips, and the sine is subtracted because angles turn
                // counterclockwise while y grows downward.
                const Point apex{a->head.centre.x + 60 * std::cos(mid),
                                 a->head.centre.y - 60 * std::sin(mid)};
                EXPECT_NEAR(apex.x, tip.x, 0.01);
                EXPECT_NEAR(apex.y, tip.y, 0.01);
            }
        }
    }
}

}  // namespace
