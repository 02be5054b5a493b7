#include "resources/icon/IcoFormat.h"

namespace padrao_icon {

namespace {

// Every number in the format is little-endian.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeIco(const IconImage& image) {
  std::vector<uint8_t> out;
  out.reserve(kImageOffset + kImageBytes);

  // ICONDIR: reserved, type 1 (icon), one image.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  // ICONDIRENTRY: width, height, no palette, reserved, planes, bits per pixel, size, offset.
  out.push_back(kIconSize);
  out.push_back(kIconSize);
  out.push_back(0);
  out.push_back(0);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, kImageBytes);
  Put32(out, kImageOffset);

  // BITMAPINFOHEADER: the height covers the colour bitmap and the mask below it.
  Put32(out, kBitmapInfoHeaderSize);
  Put32(out, kIconSize);
  Put32(out, kIconSize * 2);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // BI_RGB
  Put32(out, kPixelBytes + kMaskBytes);
  Put32(out, 0);  // horizontal resolution
  Put32(out, 0);  // vertical resolution
  Put32(out, 0);  // colours used
  Put32(out, 0);  // important colours

  for (int y = kIconSize - 1; y >= 0; --y) {
    for (int x = 0; x < kIconSize; ++x) {
      const uint32_t argb = image.at(x, y);
      out.push_back(static_cast<uint8_t>(argb));        // blue
      out.push_back(static_cast<uint8_t>(argb >> 8));   // green
      out.push_back(static_cast<uint8_t>(argb >> 16));  // red
      out.push_back(static_cast<uint8_t>(argb >> 24));  // alpha
    }
  }
  for (int y = kIconSize - 1; y >= 0; --y) {
    std::vector<uint8_t> row(kMaskRowBytes, 0);
    for (int x = 0; x < kIconSize; ++x) {
      if ((image.at(x, y) >> 24) == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace padrao_icon
