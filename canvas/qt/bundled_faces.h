// SPDX-License-Identifier: GPL-3.0-or-later
// The faces the program carries (canvas/faces.h), compiled in as the bytes of their files, so
// that no installed font decides how a caption looks.
#pragma once

#include <cstddef>

namespace canvas::qt {

struct FaceFile {
    const unsigned char* bytes;
    std::size_t size;
};

extern const FaceFile kFaceFiles[];
extern const std::size_t kFaceFileCount;

}  // namespace canvas::qt
