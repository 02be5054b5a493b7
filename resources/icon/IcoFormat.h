// The Windows icon container (.ico) for our single icon: one 32 x 32 image, 32 bits per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/icon/IconArt.h"

namespace padrao_icon {

// An ICONDIR with one ICONDIRENTRY, then the image: a BITMAPINFOHEADER whose height counts the
// colour rows and the mask rows, the BGRA pixels bottom row first, and the 1-bit AND mask
// (set where the pixel is fully transparent) for readers that ignore alpha.
std::vector<uint8_t> EncodeIco(const IconImage& image);

// Offsets and sizes of that layout, for the encoder and for those who read it back.
inline constexpr std::size_t kIconDirSize = 6;
inline constexpr std::size_t kIconDirEntrySize = 16;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;
inline constexpr std::size_t kImageOffset = kIconDirSize + kIconDirEntrySize;
inline constexpr std::size_t kPixelBytes = kIconSize * kIconSize * 4;
inline constexpr std::size_t kMaskRowBytes = (kIconSize / 8 + 3) / 4 * 4;  // rows padded to 32 bits
inline constexpr std::size_t kMaskBytes = kMaskRowBytes * kIconSize;
inline constexpr std::size_t kImageBytes = kBitmapInfoHeaderSize + kPixelBytes + kMaskBytes;

}  // namespace padrao_icon
