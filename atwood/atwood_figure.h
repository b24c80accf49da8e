// SPDX-License-Identifier: GPL-3.0-or-later
// The Atwood machine on the picture: the figure laid out from a scene (both strings, both blocks,
// their weight and tension arrows), its drawing in colours or in the background colour, the
// marks of a run and their strips, the title and the pulley.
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

// Which arrows end in a half circle; the others carry a ring, for a force of zero.
struct AtwoodHeads {
    bool weight1 = false;
    bool weight2 = false;
    bool tension = false;
};
// The figure of `scene`, the strings hanging from the pulley's rim at pulleyY twips.
AtwoodFigure figureOf(const AtwoodScene& scene, const AtwoodHeads& heads, double pulleyY,
                      double piValue);

// The orders of the passes over a figure. A change draws the weights before the tensions, and
// erasing follows it; during a run each tick draws the weights over the tensions, where they meet
// at the blocks' centres.
inline constexpr AtwoodPart kDrawnParts[] = {
    AtwoodPart::String1, AtwoodPart::String2, AtwoodPart::Block1,   AtwoodPart::Block2,
    AtwoodPart::Weight1, AtwoodPart::Weight2, AtwoodPart::Tension1, AtwoodPart::Tension2};
inline constexpr AtwoodPart kDrawnByATick[] = {
    AtwoodPart::String1,  AtwoodPart::String2,  AtwoodPart::Block1,  AtwoodPart::Block2,
    AtwoodPart::Tension1, AtwoodPart::Tension2, AtwoodPart::Weight1, AtwoodPart::Weight2};
inline constexpr std::span<const AtwoodPart> kErasedParts = kDrawnParts;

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
std::array<canvas::Strip, 2> markerStrips(double widthTwips, double heightTwips);
// A mark beside each block's bottom.
void drawMarks(canvas::PictureBox& picture, const BlockRect& block1, const BlockRect& block2);

// "Máquina de" over "Atwood" near the top left, and the pulley with its axle around
// (pulleyX, pulleyY); written once and never redrawn.
void drawTitleAndPulley(canvas::PictureBox& picture, double pulleyX, double pulleyY);

}  // namespace atwood
