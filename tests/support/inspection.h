// SPDX-License-Identifier: GPL-3.0-or-later
// Where tests leave pictures for looking at a failure.
#pragma once

#include <string>

namespace testing_support {

// The path of a file of that name in the test output folder (TEST_OUTPUT_DIR, else
// movarel-pictures in the temporary folder), which it creates when missing.
std::string inspectionPath(const std::string& fileName);

}  // namespace testing_support
