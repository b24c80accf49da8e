// SPDX-License-Identifier: GPL-3.0-or-later
// The Atwood machine on the picture: the figure laid out from a scene (both strings, both blocks,
// their weight and tension arrows), its orders and colours, the marks of a run and their strips,
// and the first picture with the title and the pulley.
#pragma once

#include <span>

#include "atwood/atwood_physics.h"
#include "canvas/figure.h"

namespace atwood {

enum class AtwoodPart {
    String1,  // from the pulley down to block 1
    String2,
    Block1,
    Block2,
    Weight1,
    Weight2,
    Tension1,
    Tension2,
    Count
};
using AtwoodFigure = canvas::Figure<AtwoodPart>;

// The figure of `scene` for the set-up of the bars and the tension in N, the strings hanging from
// the pulley's rim at pulleyY twips: an arrow whose force is zero ends in a ring.
AtwoodFigure figureOf(const AtwoodScene& scene, const Setup& setup, double tensionN, double pulleyY,
                      double piValue);

// The orders of the passes over a figure. The first picture and a change draw the weights before
// the tensions, and erasing always follows that order; during a run each tick draws the weights
// over the tensions, where they meet at the blocks' centres.
inline constexpr AtwoodPart kDrawnParts[] = {
    AtwoodPart::String1, AtwoodPart::String2, AtwoodPart::Block1,   AtwoodPart::Block2,
    AtwoodPart::Weight1, AtwoodPart::Weight2, AtwoodPart::Tension1, AtwoodPart::Tension2};
inline constexpr AtwoodPart kDrawnByATick[] = {
    AtwoodPart::String1,  AtwoodPart::String2,  AtwoodPart::Block1,  AtwoodPart::Block2,
    AtwoodPart::Tension1, AtwoodPart::Tension2, AtwoodPart::Weight1, AtwoodPart::Weight2};
inline constexpr std::span<const AtwoodPart> kFirstPictureParts = kDrawnParts;
inline constexpr std::span<const AtwoodPart> kErasedByAChange = kDrawnParts;
inline constexpr std::span<const AtwoodPart> kErasedByATick = kDrawnParts;

constexpr canvas::Rgb atwoodColourOf(AtwoodPart part) {
    switch (part) {
        case AtwoodPart::Block1:
        case AtwoodPart::Block2:
            return canvas::kBlue;
        case AtwoodPart::Weight1:
        case AtwoodPart::Weight2:
            return canvas::kRed;
        case AtwoodPart::Tension1:
        case AtwoodPart::Tension2:
            return canvas::kGreen;
        default:
            return canvas::kBlack;  // the strings
    }
}
inline constexpr auto kAtwoodColours = canvas::Palette<AtwoodPart>::of(atwoodColourOf);

// The two strips beside the blocks that hold a run's marks. They reach down to 0.97 H, so that a
// mark of the last tick, whose centre may lie a little below 0.95 H, is wholly inside.
std::array<canvas::Strip, 2> markerStrips(double W, double H);
// A mark beside each block's bottom.
void drawMarks(canvas::PictureBox& picture, const AtwoodScene& scene);

// The first picture: "Máquina de" over "Atwood" near the top left, and the pulley with its axle
// around (pulleyX, pulleyY), written once and never redrawn; then the figure of the load in the
// order kFirstPictureParts.
void drawFirstPicture(canvas::PictureBox& picture, const AtwoodFigure& first, double pulleyX,
                      double pulleyY);

}  // namespace atwood
