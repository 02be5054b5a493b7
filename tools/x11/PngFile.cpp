/*
 * Converts between RgbImage pixels, with colour in the low 24 bits, and the 32-bit rows of a
 * QImage, whose top byte is unused or alpha.
 */
#include "tools/x11/PngFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace x11harness {

bool SavePng(const RgbImage& image, const std::string& path) {
  QImage out(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Sets the top byte to opaque: 0x102030 is stored as 0xFF102030.
    for (int x = 0; x < image.width; ++x) line[x] = 0xFF000000u | image.at(x, y);
  }
  const QString file = QString::fromStdString(path);
  QDir().mkpath(QFileInfo(file).absolutePath());
  return out.save(file, "PNG");
}

std::optional<RgbImage> LoadPng(const std::string& path) {
  QImage in;
  if (!in.load(QString::fromStdString(path))) return std::nullopt;
  in = in.convertToFormat(QImage::Format_RGB32);
  RgbImage image;
  image.width = in.width();
  image.height = in.height();
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    // Drops the top byte again, so 0xFF102030 gives 0x102030; pixel (x, y) lands at index y *
    // width + x.
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(line[x] & 0xFFFFFFu);
  }
  return image;
}

}  // namespace x11harness
