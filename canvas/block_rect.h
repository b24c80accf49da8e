// SPDX-License-Identifier: GPL-3.0-or-later
// The outline rectangle of one block, shared by the screens whose blocks move: twips from the
// picture's top-left corner, y downward.
#pragma once

namespace canvas {

struct BlockRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
    friend bool operator==(const BlockRect&, const BlockRect&) = default;
};

}  // namespace canvas
