#include "resources/icon/IconArt.h"

namespace padrao_icon {

namespace {

constexpr uint32_t Opaque(int r, int g, int b) {
  return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

constexpr uint32_t kFrame = Opaque(72, 72, 72);
constexpr uint32_t kTitleInk = Opaque(40, 40, 40);
constexpr uint32_t kEtchShadow = Opaque(160, 160, 160);
constexpr uint32_t kEtchHighlight = Opaque(255, 255, 255);
constexpr uint32_t kClient = Opaque(240, 240, 240);
constexpr uint32_t kStatusBar = Opaque(228, 228, 228);
// A soft drop shadow: black at a quarter opacity, the reason the icon carries alpha.
constexpr uint32_t kShadow = 0x40000000u;

// The window's outer edge, frame included; right and bottom exclusive.
constexpr int kLeft = 1, kTop = 3, kRight = 30, kBottom = 29;
constexpr int kHeaderTop = kTop + 1, kHeaderRows = 8;
constexpr int kStatusRows = 4;

void Fill(IconImage& image, int left, int top, int right, int bottom, uint32_t colour) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) image.at(x, y) = colour;
  }
}

// The header runs from white at its top row to RGB(237, 154, 71) at its bottom row.
uint32_t HeaderRow(int row) {
  constexpr int kEnd[3] = {237, 154, 71};
  int rgb[3];
  for (int c = 0; c < 3; ++c) {
    rgb[c] = 255 - ((255 - kEnd[c]) * row + (kHeaderRows - 1) / 2) / (kHeaderRows - 1);
  }
  return Opaque(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

IconImage DrawApplicationIcon() {
  IconImage image;  // fully transparent
  Fill(image, kLeft + 1, kTop + 1, kRight + 1, kBottom + 1, kShadow);
  Fill(image, kLeft, kTop, kRight, kBottom, kFrame);

  const int inLeft = kLeft + 1, inRight = kRight - 1;
  for (int row = 0; row < kHeaderRows; ++row) {
    Fill(image, inLeft, kHeaderTop + row, inRight, kHeaderTop + row + 1, HeaderRow(row));
  }
  // The bold title: two dark rows, left of centre, as the program's title sits in its header.
  Fill(image, inLeft + 6, kHeaderTop + 3, inLeft + 17, kHeaderTop + 5, kTitleInk);

  const int etch = kHeaderTop + kHeaderRows;
  Fill(image, inLeft, etch, inRight, etch + 1, kEtchShadow);
  Fill(image, inLeft, etch + 1, inRight, etch + 2, kEtchHighlight);

  const int statusTop = kBottom - 1 - kStatusRows;
  Fill(image, inLeft, etch + 2, inRight, statusTop, kClient);
  Fill(image, inLeft, statusTop, inRight, statusTop + 1, kEtchShadow);
  Fill(image, inLeft, statusTop + 1, inRight, kBottom - 1, kStatusBar);
  return image;
}

}  // namespace padrao_icon
