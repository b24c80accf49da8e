// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal plane on the picture: the figure laid out from a scene and the forces (both
// blocks, both lengths of string, four force arrows, the pulley), its orders and colours, the
// marks of a run and their strips, and the first picture with the table and its legs, which are
// drawn once and never touched again.
#pragma once

#include <span>

#include "canvas/figure.h"
#include "horizontal/horizontal_physics.h"

namespace horizontal {

// The four force arrows: from the block's centre to the tip, then a half-circle head that bulges
// in the arrow's direction, or a ring on the tip for a zero force.
enum class ArrowKind { TensionOnBlock1, TensionOnBlock2, FrictionOnBlock1, WeightOfBlock2 };
canvas::ForceArrow forceArrow(ArrowKind kind, double cx, double cy, double lengthTwips, bool head,
                              double piValue);

enum class HorizontalPart {
    Block1,
    Block2,
    String1,           // from block 1 to the pulley
    String2,           // from the pulley down to block 2
    String2FromBlock,  // the same length of string as a change erases it, from block 2 up
    Tension1,
    Tension2,
    Friction,
    Weight,
    Pulley,
    PulleyArm,  // from the table's corner to the pulley's centre
    Count
};
using HorizontalFigure = canvas::Figure<HorizontalPart>;

// The figure for the blocks where they stand, the set-up of the bars and the tension in N: an
// arrow whose force is zero ends in a ring.
HorizontalFigure figureOf(const HorizontalScene& scene, const Setup& setup, double tensionN,
                          double W, double H, double piValue);

// The figure of the first picture, from the scene of the load and the bars as laid out: the forces
// of 50 kg against 50 kg at their laid-out newtons (kLaidOutTensionN, kLaidOutWeightN), and no
// friction, whose arrow ends in a ring.
HorizontalFigure firstFigureOf(const HorizontalScene& loaded, const Setup& laidOut, double W,
                               double H, double piValue);

// The orders of the passes over a figure. The first picture draws each block with its string and
// arrows; every later drawing draws the blocks and strings first. The pulley and its arm go on
// top, since erasing can cut them, and are never erased. A tick leaves string 2 standing: it
// only grows during a run and is drawn again over itself.
inline constexpr HorizontalPart kFirstPictureParts[] = {
    HorizontalPart::Block1,   HorizontalPart::String1, HorizontalPart::Tension1,
    HorizontalPart::Friction, HorizontalPart::Block2,  HorizontalPart::String2,
    HorizontalPart::Tension2, HorizontalPart::Weight,  HorizontalPart::Pulley,
    HorizontalPart::PulleyArm};
inline constexpr HorizontalPart kDrawnParts[] = {
    HorizontalPart::Block1,   HorizontalPart::String1,  HorizontalPart::Block2,
    HorizontalPart::String2,  HorizontalPart::Tension1, HorizontalPart::Tension2,
    HorizontalPart::Friction, HorizontalPart::Weight,   HorizontalPart::Pulley,
    HorizontalPart::PulleyArm};
inline constexpr HorizontalPart kErasedByAChange[] = {
    HorizontalPart::Block1,           HorizontalPart::Block2,   HorizontalPart::String1,
    HorizontalPart::String2FromBlock, HorizontalPart::Tension1, HorizontalPart::Tension2,
    HorizontalPart::Friction,         HorizontalPart::Weight};
inline constexpr HorizontalPart kErasedByATick[] = {
    HorizontalPart::Block1,   HorizontalPart::Block2,   HorizontalPart::String1,
    HorizontalPart::Tension1, HorizontalPart::Tension2, HorizontalPart::Friction,
    HorizontalPart::Weight};

constexpr canvas::Rgb horizontalColourOf(HorizontalPart part) {
    switch (part) {
        case HorizontalPart::Block1:
        case HorizontalPart::Block2:
            return canvas::kBlue;
        case HorizontalPart::Tension1:
        case HorizontalPart::Tension2:
            return canvas::kRed;
        case HorizontalPart::Friction:
            return canvas::kYellow;
        case HorizontalPart::Weight:
            return canvas::kGreen;
        default:
            return canvas::kBlack;  // the strings and the pulley
    }
}
inline constexpr auto kHorizontalColours = canvas::Palette<HorizontalPart>::of(horizontalColourOf);

// The strips where a run leaves its marks: above the table for block 1, beside block 2's way
// down for block 2.
std::array<canvas::Strip, 2> markerStrips(double W, double H);
// Block 1's mark above its right side, block 2's beside its bottom.
void drawMarks(canvas::PictureBox& picture, const HorizontalScene& scene);

// The first picture: the table and its legs, drawn once and never erased, then the figure of the
// load in the order kFirstPictureParts.
void drawFirstPicture(canvas::PictureBox& picture, const HorizontalFigure& first);

}  // namespace horizontal
