// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/utf8.h"

namespace canvas {

// The high bits of the lead byte tell how many continuation bytes must follow; each of those adds
// six bits.
std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            extra = 1;
            cp = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2;
            cp = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // A continuation byte with no lead, or a byte from 0xF8 up, is skipped alone.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= n || (s[i + j] & 0xc0) != 0x80) break;
            // For C3 A1 the lead leaves 3, and 3 << 6 | 0x21 is 0xE1, "á".
            cp = (cp << 6) | (s[i + j] & 0x3f);
        }
        // Cut short: j counts the lead and the good continuation bytes, so the byte that broke the
        // sequence is read again as a lead. E2 82 41 gives one U+FFFD, then "A".
        if (j <= static_cast<std::size_t>(extra)) {
            out.push_back(U'\uFFFD');
            i += j;
            continue;
        }
        out.push_back(cp);
        i += j;
    }
    return out;
}

}  // namespace canvas
