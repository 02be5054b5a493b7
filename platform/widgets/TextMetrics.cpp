#include "platform/widgets/TextMetrics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QResource>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

int (*measureOverride)(const TFont&) = nullptr;

quint16 ReadU16(const QByteArray& table, int offset) {
  return quint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

quint32 ReadU32(const QByteArray& data, int offset) {
  return (quint32(ReadU16(data, offset)) << 16) | ReadU16(data, offset + 2);
}

// The face the program carries, as registered, and the families Qt knows it by.
QByteArray bundledFace;
QStringList bundledFamilies;

// One table of a TrueType or OpenType face held in memory (no copy); empty where it is missing
// or runs past the data.
QByteArray SfntTable(const QByteArray& face, const char (&tag)[5]) {
  if (face.size() < 12) return {};
  const int tables = ReadU16(face, 4);
  for (int i = 0; i < tables; ++i) {
    const int record = 12 + 16 * i;
    if (record + 16 > face.size()) return {};
    if (std::memcmp(face.constData() + record, tag, 4) != 0) continue;
    const quint32 offset = ReadU32(face, record + 8);
    const quint32 length = ReadU32(face, record + 12);
    if (offset > quint32(face.size()) || length > quint32(face.size()) - offset) return {};
    return QByteArray::fromRawData(face.constData() + offset, qsizetype(length));
  }
  return {};
}

// Ascent plus descent from the Windows metrics, or 0 where the tables lack them.
int WindowsTextHeight(const QByteArray& os2, const QByteArray& head, int pixels) {
  // OS/2: usWinAscent at byte 74, usWinDescent at 76; head: unitsPerEm at 18.
  if (os2.size() < 78 || head.size() < 20) return 0;
  const double unitsPerEm = ReadU16(head, 18);
  if (unitsPerEm <= 0) return 0;
  return int(std::lround(ReadU16(os2, 74) * pixels / unitsPerEm)) +
         int(std::lround(ReadU16(os2, 76) * pixels / unitsPerEm));
}

}  // namespace

int MeasureTextHeight(const TFont& font) {
  if (measureOverride) return measureOverride(font);
  RegisterBundledFonts();
  const QFont qfont = font.ToQFont();
  // The form font is nearly always the face the program carries: its tables are read straight
  // from the program's data, where asking Qt would load a font engine (a fontconfig match and
  // FreeType opening the face) before the form's first paint needs it. Its styles share the
  // regular face's Windows metrics.
  if (qfont.pixelSize() > 0 && bundledFamilies.contains(qfont.family(), Qt::CaseInsensitive)) {
    if (const int height = WindowsTextHeight(SfntTable(bundledFace, "OS/2"),
                                             SfntTable(bundledFace, "head"), qfont.pixelSize()))
      return height;
  }
  const QRawFont raw = QRawFont::fromFont(qfont);
  if (const int height =
          WindowsTextHeight(raw.fontTable("OS/2"), raw.fontTable("head"), qfont.pixelSize()))
    return height;
  // A face without Windows metrics: Qt's ascent and descent are the best left.
  const QFontMetrics metrics(qfont);
  return metrics.ascent() + metrics.descent();
}

InkOvershoot MeasureInkOvershoot(const QFont& font) {
  // A window shows a few fonts (its text, a bold title), each asked about on every paint of a
  // label; they are kept, the oldest going first once there are more.
  static std::vector<std::pair<QFont, InkOvershoot>> measured;
  for (const auto& [known, overshoot] : measured)
    if (known == font) return overshoot;
  const QFontMetrics metrics(font);
  const QRect ink = metrics.boundingRect(QStringLiteral(u"ÁÂÃÇÉÊÍÓÔÕÚÑÅgjpqyç"));
  const InkOvershoot overshoot{std::max(0, -ink.top() - metrics.ascent()),
                               std::max(0, ink.bottom() + 1 - metrics.descent())};
  if (measured.size() == 8) measured.erase(measured.begin());
  measured.emplace_back(font, overshoot);
  return overshoot;
}

void SetTextHeightMeasureForTesting(int (*measure)(const TFont&)) { measureOverride = measure; }

void RegisterBundledFonts() {
  // The resource lives in the static library; naming it here links it into every program that
  // measures text.
  static const bool linked = [] {
    Q_INIT_RESOURCE(padrao_fonts);
    return true;
  }();
  (void)linked;
  // Qt forgets application fonts with the application object, so a program that shuts the
  // application down and initialises it again must register the face again.
  static int registered = -1;
  if (registered >= 0 && !QFontDatabase::applicationFontFamilies(registered).isEmpty()) return;
  // Stored uncompressed and handed to Qt without a copy: FreeType reads the face straight from
  // the binary's pages, where a path would make Qt read the file into memory at registration
  // and again for each face it opens.
  const QResource face(QStringLiteral(":/fonts/tahoma.ttf"));
  if (face.isValid() && face.compressionAlgorithm() == QResource::NoCompression) {
    bundledFace =
        QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()), qsizetype(face.size()));
    registered = QFontDatabase::addApplicationFontFromData(bundledFace);
  } else {
    bundledFace.clear();
    registered = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/tahoma.ttf"));
  }
  bundledFamilies = registered >= 0 && !bundledFace.isEmpty()
                        ? QFontDatabase::applicationFontFamilies(registered)
                        : QStringList();
}
