// Pictures stored in definitions (an image's Picture.Data) decoded into bitmaps. PNG only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Canvas.h"

// The picture `png` holds, as a bitmap. Transparent parts show the bitmap's white. Its header
// is checked before anything is decoded: a picture larger than `maxSide` pixels on a side is
// refused without allocating for it. Throws std::invalid_argument, with a message for the
// definition's author, for data that is not PNG, too large, or does not decode.
TBitmap DecodePng(const std::vector<std::uint8_t>& png, int maxSide);
