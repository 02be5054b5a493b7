// The header band of the standard forms as the comparison programs draw it without the library:
// 442 x 39 pixels, white at the top to orange at the bottom in 256 bands, each band's colour
// rounded as the library rounds it, so that every program shows the same pixels.
#pragma once

#include <array>
#include <cstdint>

namespace header {

constexpr int kWidth = 442;
constexpr int kHeight = 39;
constexpr int kWindowWidth = 442;
constexpr int kWindowHeight = 298;
constexpr int kTitleLeft =
    48;  // the title label's left edge: the strip left of it is pure gradient

// a * b / c rounded to nearest, for the non-negative operands used here.
constexpr int MulDiv(int a, int b, int c) { return int((std::int64_t(a) * b + c / 2) / c); }

// 0xRRGGBB of each row, top to bottom.
constexpr std::array<std::uint32_t, kHeight> RowColours() {
  constexpr int kBands = 256;
  constexpr int from[3] = {0xFF, 0xFF, 0xFF};  // white
  constexpr int to[3] = {0xED, 0x9A, 0x47};    // orange
  std::array<std::uint32_t, kHeight> rows{};
  for (int i = 0; i < kBands; ++i) {
    std::uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
      const int distance = to[c] > from[c] ? to[c] - from[c] : from[c] - to[c];
      const int step = to[c] > from[c] ? 1 : -1;
      colour = (colour << 8) | std::uint32_t((from[c] + step * MulDiv(i, distance, 255)) & 0xFF);
    }
    // Later bands paint over earlier ones that share a row.
    for (int y = MulDiv(i, kHeight, kBands); y < MulDiv(i + 1, kHeight, kBands); ++y)
      rows[std::size_t(y)] = colour;
  }
  return rows;
}

}  // namespace header
