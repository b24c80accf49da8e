// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/inspection.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

// Builds the path afresh on each call, treating an empty TEST_OUTPUT_DIR like an unset one.
std::string inspectionPath(const std::string& fileName) {
    const char* dir = std::getenv("TEST_OUTPUT_DIR");
    const std::filesystem::path folder =
        dir && *dir ? std::filesystem::path(dir)
                    : std::filesystem::temp_directory_path() / "movarel-pictures";
    // With an error code, a folder that can't be created doesn't throw.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / fileName).string();
}

}  // namespace testing_support
