// SPDX-License-Identifier: GPL-3.0-or-later
// How a control's place in twips becomes device-independent pixels on every binding, so that the
// desktop window and the web page lay a picture out alike.
#pragma once

#include <cmath>

#include "canvas/types.h"
#include "canvas/units.h"

namespace canvas {

// The single sunken border around a picture's interior, device-independent pixels on each side.
inline constexpr int kPictureBorderDip = 2;

// A length or position in twips as whole device-independent pixels.
inline int dipOfTwips(int twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// The em of text of a size in points, whole device-independent pixels: a point is 20 twips.
inline int textPixelSize(double sizePt) {
    return static_cast<int>(std::lround(sizePt * kTwipsPerPoint / kTwipsPerPixel));
}

struct DipSize {
    int width = 0;
    int height = 0;
};

// The drawable interior of a picture box placed at `outer`, border excluded.
inline DipSize pictureInteriorDip(const TwipsRect& outer) {
    return {dipOfTwips(outer.width) - 2 * kPictureBorderDip,
            dipOfTwips(outer.height) - 2 * kPictureBorderDip};
}

}  // namespace canvas
