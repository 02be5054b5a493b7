#include "platform/widgets/TextMetrics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QResource>
#include <cmath>

namespace {

int (*measureOverride)(const TFont&) = nullptr;

quint16 ReadU16(const QByteArray& table, int offset) {
  return quint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

}  // namespace

int MeasureTextHeight(const TFont& font) {
  if (measureOverride) return measureOverride(font);
  RegisterBundledFonts();
  const QFont qfont = font.ToQFont();
  const QRawFont raw = QRawFont::fromFont(qfont);
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  // OS/2: usWinAscent at byte 74, usWinDescent at 76; head: unitsPerEm at 18.
  if (os2.size() >= 78 && head.size() >= 20) {
    const double unitsPerEm = ReadU16(head, 18);
    if (unitsPerEm > 0) {
      const double pixels = qfont.pixelSize();
      return int(std::lround(ReadU16(os2, 74) * pixels / unitsPerEm)) +
             int(std::lround(ReadU16(os2, 76) * pixels / unitsPerEm));
    }
  }
  // A face without Windows metrics: Qt's ascent and descent are the best left.
  const QFontMetrics metrics(qfont);
  return metrics.ascent() + metrics.descent();
}

void SetTextHeightMeasureForTesting(int (*measure)(const TFont&)) { measureOverride = measure; }

void RegisterBundledFonts() {
  static const bool registered = [] {
    // Stored uncompressed in the program and handed to Qt without a copy: FreeType reads the
    // face straight from the binary's pages, where a path would make Qt read the file into
    // memory at registration and again for each face it opens.
    const QResource face(QStringLiteral(":/fonts/tahoma.ttf"));
    if (face.isValid() && face.compressionAlgorithm() == QResource::NoCompression)
      QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
          reinterpret_cast<const char*>(face.data()), qsizetype(face.size())));
    else
      QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/tahoma.ttf"));
    return true;
  }();
  (void)registered;
}
