// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane on the picture: the plane triangle, the block, its five force arrows, the
// trace marks of a run and the title. A figure is removed by drawing it again in the background
// colour from the same stored points by the same expressions, so it covers exactly the pixels it
// set.
#pragma once

#include <optional>

#include "canvas/controls.h"
#include "inclined/incline_physics.h"

namespace inclined {

// Radius of an arrowhead, a half circle whose apex touches the arrow's tip, twips.
inline constexpr double kArrowHeadRadius = 60;
// Radius of a trace mark, twips.
inline constexpr double kTraceMarkRadius = 30;

struct ArrowHead {
    Point centre;
    double startRad = 0;
    double endRad = 0;
};

// A shaft from `from` to `to` and, unless omitted, its head.
struct Arrow {
    Point from;
    Point to;
    std::optional<ArrowHead> head;
};

struct FigureArrows {
    Arrow weight;
    Arrow perpendicular;  // the weight's component into the plane
    Arrow alongPlane;     // the weight's component down the slope, head at the weight's tip
    Arrow normal;
    Arrow friction;
};

// The arrows of `scene` drawn at `angleDeg`. thetaRad places the heads' centres; the heads' arc
// angles are formed from piValue. At 90 degrees the heads along the plane and of the friction
// are left out, since their arc angle would pass a full turn; the friction head also when the
// arrow has no length along either axis.
FigureArrows arrowsOf(const InclineScene& scene, double angleDeg, double thetaRad, double piValue);

// The plane, the block and the five arrows in their colours.
void drawScene(canvas::PictureBox& picture, const InclineScene& scene, double angleDeg,
               double piValue);
// The block and the five arrows of a figure drawn at angleDeg, in the background colour.
void eraseScene(canvas::PictureBox& picture, const InclineScene& scene, double angleDeg,
                double piValue);
// The plane triangle of a figure, in the background colour.
void erasePlane(canvas::PictureBox& picture, const InclineScene& scene);

// Wipes the two strips, near the left and bottom edges, where a run leaves its trace marks.
void clearTraceStrips(canvas::PictureBox& picture);
// One mark on each strip at the position of the block's downhill lower corner.
void drawTraceMarks(canvas::PictureBox& picture, const Point& cornerA);

// "Plano Inclinado" near the top; written once and never redrawn.
void writeTitle(canvas::PictureBox& picture);
// The first figure: the flat plane, the block at its right end, the weight and the normal force.
// No component of the weight and no friction: at 0 degrees the first coincides with the weight
// and the others have no length.
void drawLoadFigure(canvas::PictureBox& picture, const InclineScene& loaded, double piValue);

}  // namespace inclined
