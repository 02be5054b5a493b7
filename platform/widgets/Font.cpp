#include "platform/widgets/Font.h"

#include <QFont>

void TFont::SetName(std::string name) {
  name_ = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  height_ = height;
  Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points) {
  height_ = -MulDiv(points, pixelsPerInch_, 72);
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
}

void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  height_ = other.height_;
  pixelsPerInch_ = other.pixelsPerInch_;
  style_ = other.style_;
  color_ = other.color_;
  charset_ = other.charset_;
  Changed();
}

bool TFont::operator==(const TFont& o) const {
  return name_ == o.name_ && height_ == o.height_ && pixelsPerInch_ == o.pixelsPerInch_ &&
         style_ == o.style_ && color_ == o.color_ && charset_ == o.charset_;
}

QFont TFont::ToQFont() const {
  QFont font(QString::fromStdString(name_));
  // A positive height is the whole cell; Qt's pixel size is the character height, so the cell
  // is taken as the closest stand-in rather than guessing the face's internal leading.
  font.setPixelSize(std::max(1, height_ < 0 ? -height_ : height_));
  font.setBold(style_ & fsBold);
  font.setItalic(style_ & fsItalic);
  font.setUnderline(style_ & fsUnderline);
  font.setStrikeOut(style_ & fsStrikeOut);
  return font;
}
