// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/window_words.h"

#include <QtGlobal>
#include <cstring>

namespace canvas::qt {

// In whole words and without aliasing, so that the compiler converts several pixels at once
// (this file is built with -O3: at -O2 GCC converts one pixel at a time, three to four times
// as slowly, about a fifth of a tick at 3840 x 2160 and scale 2).
void toWindowWords(const std::uint8_t* __restrict rgba, QRgb* __restrict words, int count) {
    for (int i = 0; i < count; ++i) {
        std::uint32_t v;
        std::memcpy(&v, rgba + 4 * static_cast<std::size_t>(i), 4);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // v is 0xAABBGGRR.
        words[i] = 0xff000000u | (v & 0xffu) << 16 | (v & 0xff00u) | (v >> 16 & 0xffu);
#else
        // v is 0xRRGGBBAA.
        words[i] = 0xff000000u | v >> 8;
#endif
    }
}

}  // namespace canvas::qt
