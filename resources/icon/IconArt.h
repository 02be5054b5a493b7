// The application icon, drawn pixel by pixel so it is the same on every machine: a small window
// with the program's own look (a white-to-orange header, an etched line, a light client area
// and a status bar) over a transparent background.
#pragma once

#include <array>
#include <cstdint>

namespace padrao_icon {

inline constexpr int kIconSize = 32;

// Pixels as 0xAARRGGBB with straight (not premultiplied) alpha, rows top to bottom.
struct IconImage {
  std::array<uint32_t, kIconSize * kIconSize> argb{};

  uint32_t at(int x, int y) const { return argb[y * kIconSize + x]; }
  uint32_t& at(int x, int y) { return argb[y * kIconSize + x]; }
};

IconImage DrawApplicationIcon();

}  // namespace padrao_icon
