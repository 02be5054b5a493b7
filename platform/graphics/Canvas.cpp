#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;

// 0x00BBGGRR to the 0xFFRRGGBB of a 32-bit RGB image.
constexpr std::uint32_t ToPixel(TColor rgb) {
  return 0xFF000000u | (std::uint32_t(GetRValue(rgb)) << 16) |
         (std::uint32_t(GetGValue(rgb)) << 8) | std::uint32_t(GetBValue(rgb));
}

// A run of n pixels, by the C library's wmemset: it is vectorised by hand for the processor it
// runs on (wider stores than the baseline instruction set the program is compiled for), and a
// wchar_t is a 32-bit pixel here.
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset fills 32-bit pixels");
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
  std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), n);
}

}  // namespace

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width > kMaxBitmapSide || height > kMaxBitmapSide ||
      static_cast<long long>(width) * height > kMaxBitmapPixels)
    throw std::runtime_error("cannot create a bitmap of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels: at most " +
                             std::to_string(kMaxBitmapSide) + " on a side and " +
                             std::to_string(kMaxBitmapPixels) + " in all");
  width_ = width;
  height_ = height;
  pixels_.assign(std::size_t(width_) * std::size_t(height_), kWhitePixel);
}

TColor TBitmap::Pixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  const std::uint32_t pixel = ScanLine(y)[x];
  return RGB(std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel));
}

void TCanvas::FillRect(const TRect& rect) {
  ++fillRectCount_;
  if (OnFillRect) OnFillRect(rect, brush_.Color());
  if (brush_.Style() == bsClear) return;

  TBitmap& bitmap = *bitmap_;
  const int left = std::max(rect.Left, 0);
  const int top = std::max(rect.Top, 0);
  const int right = std::min(rect.Right, bitmap.Width());
  const int bottom = std::min(rect.Bottom, bitmap.Height());
  // Covers empty and inverted rectangles as well as those wholly outside the bitmap.
  if (left >= right || top >= bottom) return;

  const std::uint32_t pixel = ToPixel(ColorToRGB(brush_.Color()));
  const std::size_t count = std::size_t(right - left);
  for (int y = top; y < bottom; ++y) FillPixels(bitmap.ScanLine(y) + left, count, pixel);
}
