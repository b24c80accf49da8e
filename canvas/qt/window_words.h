// SPDX-License-Identifier: GPL-3.0-or-later
// The core pixel buffer's pixels in the window's own format, so that a repaint copies them into
// the window as they are.
#pragma once

#include <QRgb>
#include <cstdint>

namespace canvas::qt {

// Writes `count` pixels of red, green, blue and a fourth byte each (the pixel buffer's layout) as
// opaque 0xffRRGGBB words (QImage::Format_RGB32, the format of an X11 window of depth 24).
void toWindowWords(const std::uint8_t* rgba, QRgb* words, int count);

}  // namespace canvas::qt
