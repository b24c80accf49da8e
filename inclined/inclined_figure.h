// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane on the picture: the figure laid out from a scene (the plane triangle, the
// block and its five force arrows), its orders and colours, the marks of a run and their strips,
// and the first picture with the title. A figure is removed by drawing the recorded copy again in
// the background colour, so it covers exactly the pixels it set.
#pragma once

#include <span>

#include "canvas/figure.h"
#include "inclined/inclined_physics.h"

namespace inclined {

enum class InclinedPart {
    Slope,    // the plane from its foot to its top
    Base,     // from the foot to the right angle under the top
    Upright,  // from the right angle up to the top
    Block,
    Weight,
    Perpendicular,  // the weight's component into the plane
    AlongPlane,     // the weight's component down the slope, head at its tail
    Normal,
    Friction,
    Count
};
using InclinedFigure = canvas::Figure<InclinedPart>;

// The figure of `scene` drawn at the set-up's angle, its arc angles formed from piValue. At 90
// degrees the heads along the plane and of the friction are left out, since their arc angle would
// pass a full turn; the friction head also when the arrow has no length along either axis.
InclinedFigure figureOf(const InclinedScene& scene, const Setup& setup, double W, double H,
                        double piValue);

// The figure of the first picture, from the scene of the load: the flat plane as one segment
// (Slope), the block at its right end, the weight and the normal force; the other parts are
// not drawn. No component of the weight and no friction: at 0 degrees the first coincides with
// the weight and the others have no length.
InclinedFigure firstFigureOf(const InclinedScene& loaded, double W, double H, double piValue);

// The orders of the passes over a figure. Drawn: the plane, the block, then the arrows, the
// weight over the components it is split into. A change erases the whole figure; a tick leaves
// the plane, which does not move and is drawn again in full. The first picture has only the
// flat plane, the block and two arrows.
inline constexpr InclinedPart kFirstPictureParts[] = {InclinedPart::Slope, InclinedPart::Block,
                                                      InclinedPart::Weight, InclinedPart::Normal};
inline constexpr InclinedPart kDrawnParts[] = {
    InclinedPart::Slope,  InclinedPart::Base,          InclinedPart::Upright,
    InclinedPart::Block,  InclinedPart::Perpendicular, InclinedPart::AlongPlane,
    InclinedPart::Normal, InclinedPart::Weight,        InclinedPart::Friction};
inline constexpr InclinedPart kErasedByAChange[] = {
    InclinedPart::Slope,      InclinedPart::Base,   InclinedPart::Upright,
    InclinedPart::Block,      InclinedPart::Weight, InclinedPart::Perpendicular,
    InclinedPart::AlongPlane, InclinedPart::Normal, InclinedPart::Friction};
inline constexpr InclinedPart kErasedByATick[] = {
    InclinedPart::Block,      InclinedPart::Weight, InclinedPart::Perpendicular,
    InclinedPart::AlongPlane, InclinedPart::Normal, InclinedPart::Friction};

constexpr canvas::Rgb inclinedColourOf(InclinedPart part) {
    switch (part) {
        case InclinedPart::Block:
            return canvas::kBlue;
        case InclinedPart::Weight:
            return canvas::kRed;
        case InclinedPart::Perpendicular:
        case InclinedPart::Normal:
            return canvas::kGreen;
        case InclinedPart::AlongPlane:
        case InclinedPart::Friction:
            return canvas::kYellow;
        default:
            return canvas::kBlack;  // the plane
    }
}
inline constexpr auto kInclinedColours = canvas::Palette<InclinedPart>::of(inclinedColourOf);

// The two strips, near the left and bottom edges, where a run leaves its marks.
std::array<canvas::Strip, 2> markerStrips(double W, double H);
// One mark on each strip at the height and at the abscissa of the block's lower downhill corner.
void drawMarks(canvas::PictureBox& picture, const InclinedScene& scene);

// The first picture: "Plano Inclinado" near the top, written once and never redrawn, then the
// figure of the load in the order kFirstPictureParts.
void drawFirstPicture(canvas::PictureBox& picture, const InclinedFigure& first);

}  // namespace inclined
