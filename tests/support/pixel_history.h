// SPDX-License-Identifier: GPL-3.0-or-later
// The picture test of every history on the pixel buffer of the browser build, defined once; a
// screen's test instantiates it with its table, prefixed by the screen:
//   INSTANTIATE_TEST_SUITE_P(Inclined, PixelHistories,
//       ::testing::ValuesIn(historyCases(kScreenName, kHistories)), historyCaseName);
#pragma once

#include <gtest/gtest.h>

#include "tests/support/picture_history.h"
#include "tests/support/pixel_pictures.h"

namespace testing_support {

class PixelHistories : public ::testing::TestWithParam<HistoryCase> {};

}  // namespace testing_support
