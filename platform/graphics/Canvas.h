// A 32-bit bitmap and the canvas that paints it. FillRect writes the pixel buffer directly:
// painting the header is on the start-up path.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/Colors.h"

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// Raster operations for CopyMode.
using TCopyMode = std::uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;
constexpr TCopyMode SRCCOPY = cmSrcCopy;
constexpr TCopyMode SRCPAINT = cmSrcPaint;
constexpr TCopyMode SRCAND = cmSrcAnd;
constexpr TCopyMode SRCINVERT = cmSrcInvert;
constexpr TCopyMode SRCERASE = cmSrcErase;
constexpr TCopyMode NOTSRCCOPY = cmNotSrcCopy;
constexpr TCopyMode NOTSRCERASE = cmNotSrcErase;
constexpr TCopyMode MERGECOPY = cmMergeCopy;
constexpr TCopyMode MERGEPAINT = cmMergePaint;
constexpr TCopyMode PATCOPY = cmPatCopy;
constexpr TCopyMode PATPAINT = cmPatPaint;
constexpr TCopyMode PATINVERT = cmPatInvert;
constexpr TCopyMode DSTINVERT = cmDstInvert;
constexpr TCopyMode BLACKNESS = cmBlackness;
constexpr TCopyMode WHITENESS = cmWhiteness;

class TPen {
 public:
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { style_ = s; }
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode m) { mode_ = m; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w; }

 private:
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
  TColor color_ = clBlack;
  int width_ = 1;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  // Setting a colour turns a clear brush solid; any other style stays.
  void SetColor(TColor c) {
    color_ = c;
    if (style_ == bsClear) style_ = bsSolid;
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { style_ = s; }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// Width x height pixels, each 0xFFRRGGBB in memory order of a 32-bit RGB image, rows top to
// bottom without padding, so a widget can show the buffer without copying it.
class TBitmap {
 public:
  TBitmap() = default;
  // Negative sizes are taken as 0. Throws std::runtime_error for a bitmap larger than
  // kMaxBitmapSide on a side or kMaxBitmapPixels in all, rather than exhausting memory.
  TBitmap(int width, int height);
  static constexpr int kMaxBitmapSide = 32767;
  static constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height);  // contents become white

  std::uint32_t* ScanLine(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  const std::uint32_t* ScanLine(int y) const {
    return pixels_.data() + std::size_t(y) * std::size_t(width_);
  }
  const std::uint32_t* Bits() const { return pixels_.data(); }

  // The pixel at (x, y) as 0x00BBGGRR; (x, y) must lie inside the bitmap.
  TColor Pixel(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : bitmap_(&bitmap) {}

  TPen& Pen() { return pen_; }
  const TPen& Pen() const { return pen_; }
  TBrush& Brush() { return brush_; }
  const TBrush& Brush() const { return brush_; }
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode m) { copyMode_ = m; }

  // Fills rect with the brush colour, right and bottom edges exclusive. An empty or inverted
  // rectangle paints nothing, a clear brush paints nothing, and the part outside the bitmap is
  // clipped. Every call, empty ones included, is counted and reaches OnFillRect. Hatched brush
  // styles fill solid; pen and copy mode play no part, as with the window system's FillRect.
  void FillRect(const TRect& rect);

  TBitmap& Bitmap() { return *bitmap_; }

  // Observation for tests and tools: calls so far, and a hook run on each call before painting,
  // given the brush colour as set (a system colour is not resolved yet).
  std::size_t FillRectCount() const { return fillRectCount_; }
  std::function<void(const TRect& rect, TColor brushColor)> OnFillRect;

 private:
  TBitmap* bitmap_;
  TPen pen_;
  TBrush brush_;
  TCopyMode copyMode_ = cmSrcCopy;
  std::size_t fillRectCount_ = 0;
};
