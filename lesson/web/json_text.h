// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON the program hands the page: its strings and its numbers, written as the page's
// JSON.parse reads them back.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace shell {

// A JSON string of UTF-8 text, which goes through as it is but for quotes, backslashes and
// control characters.
inline std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// A number with the digits that give it back exactly (millimetres and points of a layout).
inline std::string jsonNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace shell
