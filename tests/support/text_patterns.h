// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a text is what the display patterns "#,##0.00" and "#,##0.000" produce: an
// optional minus, one to three digits, groups of three after a group separator, the decimal
// separator and exactly `decimals` digits.
#pragma once

#include <string>

#include "canvas/numbers.h"

namespace testing_support {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool matchesDisplayPattern(const std::string& text, int decimals,
                                  const canvas::NumberLocale& locale = canvas::numberLocale()) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::string& group = locale.groupSeparator;
    const std::string& decimal = locale.decimalSeparator;
    int leading = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++leading;
    }
    if (leading < 1 || leading > 3) return false;
    while (text.compare(i, group.size(), group) == 0 && i + group.size() + 3 <= text.size() &&
           isDigit(text[i + group.size()])) {
        i += group.size();
        for (int k = 0; k < 3; ++k, ++i) {
            if (!isDigit(text[i])) return false;
        }
    }
    if (text.compare(i, decimal.size(), decimal) != 0) return false;
    i += decimal.size();
    for (int k = 0; k < decimals; ++k, ++i) {
        if (i >= text.size() || !isDigit(text[i])) return false;
    }
    return i == text.size();
}

// Digits only, with a leading minus when negative.
inline bool isIntegerText(const std::string& text) {
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return false;
    }
    return true;
}

}  // namespace testing_support
