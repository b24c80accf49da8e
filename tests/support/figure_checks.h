// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of a recorded figure against what it must show, stated without the code that lays the
// figure out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "canvas/block_rect.h"
#include "canvas/figure.h"

namespace testing_support {

// The outline runs round the rectangle: its four sides are the rectangle's four edges, in
// whatever order and direction.
inline ::testing::AssertionResult runsRound(const canvas::BlockOutline& outline,
                                            const canvas::BlockRect& block) {
    using Key = std::tuple<double, double, double, double>;
    const auto key = [](const canvas::Segment& s) {
        const Key forward{s.from.x, s.from.y, s.to.x, s.to.y};
        const Key backward{s.to.x, s.to.y, s.from.x, s.from.y};
        return std::min(forward, backward);
    };
    const canvas::Point topLeft{block.left, block.top};
    const canvas::Point topRight{block.right, block.top};
    const canvas::Point bottomLeft{block.left, block.bottom};
    const canvas::Point bottomRight{block.right, block.bottom};
    std::array<Key, 4> edges{key({topLeft, topRight}), key({bottomLeft, bottomRight}),
                             key({topLeft, bottomLeft}), key({topRight, bottomRight})};
    std::array<Key, 4> sides{};
    for (std::size_t i = 0; i < 4; ++i) sides[i] = key(outline.sides[i]);
    std::sort(edges.begin(), edges.end());
    std::sort(sides.begin(), sides.end());
    if (sides == edges) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the outline does not run round the block from (" << block.left << ", " << block.top
           << ") to (" << block.right << ", " << block.bottom << ")";
}

}  // namespace testing_support
