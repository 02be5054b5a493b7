// Pixels read back from a window: 0xRRGGBB per pixel, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace x11harness {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  // Row-major lookup without a bounds check, so the caller keeps x and y inside the image. With
  // width 4, at(1, 2) reads pixels[9].
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool empty() const { return pixels.empty(); }
  bool operator==(const RgbImage&) const = default;
};

constexpr int Red(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
constexpr int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
constexpr int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
// Nothing masks the parts, so each must lie in 0..255: Rgb(1, 2, 3) is 0x010203.
constexpr uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

}  // namespace x11harness
