// Fonts as definitions state them: a face name, a height in pixels (negative: character height
// without internal leading, as definitions record it) or a size in points, a style set, a colour.
#pragma once

#include <functional>
#include <string>

#include "platform/graphics/Colors.h"

class QFont;

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;  // a set of TFontStyle bits

using TFontCharset = int;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;

class TFont {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  // Height in pixels; negative values are the character height, as definitions give it.
  int Height() const { return height_; }
  void SetHeight(int height);
  // Size in points at PixelsPerInch: Height = -MulDiv(Size, PixelsPerInch, 72).
  int Size() const;
  void SetSize(int points);
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset) { charset_ = charset; }  // kept; glyphs come from Unicode

  void Assign(const TFont& other);
  bool operator==(const TFont& other) const;

  // The Qt font these settings describe (pixel sizes, so no DPI is applied twice).
  QFont ToQFont() const;

  // Run after every change, so the control that holds the font can update its widget.
  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }

  std::string name_ = "Tahoma";
  int height_ = -11;
  int pixelsPerInch_ = 96;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
};
