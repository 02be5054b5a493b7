// Screenshots on disk: RgbImage to and from PNG files (through QtGui's image codecs).
#pragma once

#include <optional>
#include <string>

#include "tools/x11/RgbImage.h"

namespace x11harness {

// Writes `image` to `path`, creating missing parent folders. False when it cannot be written.
bool SavePng(const RgbImage& image, const std::string& path);
// Reads a PNG written by SavePng (or any image QtGui reads); nothing when it cannot.
std::optional<RgbImage> LoadPng(const std::string& path);

}  // namespace x11harness
