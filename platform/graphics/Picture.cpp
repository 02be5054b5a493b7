/*
 * Turns PNG bytes into a TBitmap in stages, each of which throws std::invalid_argument when its
 * test fails. The signature and the header's size fields are read by hand first, so an oversized
 * picture is turned away before Qt's reader sees it. Qt then decodes the data, and the result is
 * painted over a white bitmap, which the caller receives by value.
 */
#include "platform/graphics/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Needs at + 3 to lie inside data. Bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& data, std::size_t at) {
  return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
         std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
}

// Stops at the end of data when it holds fewer than count bytes: 47 49 46 gives "47 49 46" even
// for a count of 8.
std::string HexBytes(const std::vector<std::uint8_t>& data, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < count && i < data.size(); ++i) {
    if (i > 0) text += ' ';
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0xF];
  }
  return text;
}

}  // namespace

TBitmap DecodePng(const std::vector<std::uint8_t>& png, int maxSide) {
  if (png.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), png.begin()))
    throw std::invalid_argument(
        png.empty() ? "the picture is empty; a picture must be PNG data"
                    : "the picture is not PNG: it begins with " + HexBytes(png, kSignature.size()) +
                          ", not with the PNG signature " +
                          HexBytes({kSignature.begin(), kSignature.end()}, kSignature.size()));
  // The first chunk is the header: length 13, type IHDR, width and height.
  constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 8;
  // The size test must come first: it guards the reads up to byte 23 here and below.
  if (png.size() < kHeaderEnd || BigEndian32(png, 8) != 13 || png[12] != 'I' || png[13] != 'H' ||
      png[14] != 'D' || png[15] != 'R')
    throw std::invalid_argument("the PNG picture has no valid header (IHDR) after its signature");
  const std::uint32_t width = BigEndian32(png, 16), height = BigEndian32(png, 20);
  // Compared unsigned, so a field of 0x80000000 counts as too large instead of turning negative as
  // an int.
  if (width == 0 || height == 0 || width > std::uint32_t(maxSide) ||
      height > std::uint32_t(maxSide))
    throw std::invalid_argument("the PNG picture is " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels; a picture may be 1 to " +
                                std::to_string(maxSide) + " pixels a side");

  // Wraps the caller's bytes without copying; png outlives the reader, which is local.
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
  QBuffer buffer;
  // QBuffer takes new data only while closed, so this precedes open.
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  const QImage image = reader.read();
  if (image.isNull())
    throw std::invalid_argument("the PNG picture does not decode: " +
                                reader.errorString().toStdString());
  // The limits above were tested on the header's numbers, so the decoded image must match them.
  if (image.width() != int(width) || image.height() != int(height))
    throw std::invalid_argument("the PNG picture does not decode to the size its header gives");

  TBitmap bitmap(image.width(), image.height());
  // The bitmap's buffer is a 32-bit RGB image already: the picture is drawn into it in place,
  // over the white it starts with.
  QImage target(reinterpret_cast<uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                bitmap.Width() * 4, QImage::Format_RGB32);
  QPainter painter(&target);
  // Default source-over blending lets white show through in proportion to transparency.
  painter.drawImage(0, 0, image);
  painter.end();
  return bitmap;
}
