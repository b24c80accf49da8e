// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/graph_drawing.h"

#include "canvas/device_pixels.h"
#include "canvas/faces.h"
#include "canvas/units.h"
#include "canvas/utf8.h"

namespace canvas::graph {

double twips(double dip) {
    return dip * kTwipsPerPixel;
}

double textWidth(const std::string& text) {
    const FaceMetrics* face = bundledFaceFor(FontSpec{.sizePt = kTextPt});
    long units = 0;
    for (char32_t c : decodeUtf8(text)) {
        // A character without a glyph adds no width.
        if (const GlyphMetrics* glyph = glyphOf(*face, c)) units += glyph->advance;
    }
    return static_cast<double>(units) * textPixelSize(kTextPt) / face->unitsPerEm;
}

// For 30, power climbs to 100, tenth is 10, 20 is too small and 50 is returned. For exactly 10,
// neither 2 nor 5 reaches it and 10 itself is returned. With x at 0 the division loop would not
// end.
double niceCeiling(double x) {
    double power = 1;
    while (power < x) power = power * 10;
    while (power / 10 >= x) power = power / 10;
    const double tenth = power / 10;
    for (const double candidate : {tenth * 2, tenth * 5}) {
        if (candidate >= x) return candidate;
    }
    return power;
}

// A reach of 12 gives 12 / 5 = 2.4, a step of 5 and three steps, ending at 15.
Axis axisReaching(double reach) {
    Axis axis;
    axis.step = niceCeiling(reach / kSteps);
    axis.steps = 1;
    while (axis.steps * axis.step < reach) ++axis.steps;
    return axis;
}

// For -3 to 7 the step is 2, with 2 steps below 0 and 6 in all: -4 to 8.
Axis axisSpanning(double low, double high) {
    if (low > 0) low = 0;
    if (high < 0) high = 0;
    if (high - low <= 0) high = low + 1;
    Axis axis;
    axis.step = niceCeiling((high - low) / kSteps);
    axis.below = 0;
    while (axis.start() > low) ++axis.below;
    // Starting from below puts end() at 0, so the loop adds only the steps above it.
    axis.steps = axis.below;
    while (axis.end() < high) ++axis.steps;
    if (axis.steps == 0) axis.steps = 1;
    return axis;
}

void line(Surface& s, double x1, double y1, double x2, double y2, Rgb colour, int pen) {
    s.line(static_cast<float>(twips(x1)), static_cast<float>(twips(y1)),
           static_cast<float>(twips(x2)), static_cast<float>(twips(y2)), colour, pen);
}

void text(Surface& s, double x, double y, const std::string& utf8) {
    s.text(static_cast<float>(twips(x)), static_cast<float>(twips(y)), utf8, kBlack, kTextPt);
}

}  // namespace canvas::graph
