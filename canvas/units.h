// SPDX-License-Identifier: GPL-3.0-or-later
// The units the screens are laid out and drawn in, and the size every window shares.
#pragma once

namespace canvas {

// Drawing and layout unit: 1/1440 inch, 15 per device-independent pixel.
inline constexpr double kTwipsPerPixel = 15.0;
// A point is 20 twips.
inline constexpr double kTwipsPerPoint = 20.0;

// Every window has the same client area, in twips.
inline constexpr int kClientWidthTwips = 10875;
inline constexpr int kClientHeightTwips = 7995;

}  // namespace canvas
