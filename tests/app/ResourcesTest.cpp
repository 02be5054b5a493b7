// The application's resources as the platforms read them: the .ico and .png as image readers see
// them, the resource script as the Windows resource compiler builds it, the manifest as XML, the
// desktop entry as the freedesktop validator sees it, and the icon embedded in the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/icon/IcoFormat.h"
#include "resources/icon/IconArt.h"
#include "tools/x11/ChildProcess.h"

namespace {

using Bytes = std::vector<uint8_t>;
using padrao_icon::kIconSize;
namespace fs = std::filesystem;

const std::string kResources = RESOURCES_DIR;

// A file that cannot be opened gives an empty vector, not an error, so a missing resource shows up
// as a failed size check or comparison in the calling test.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian: the bytes 0x16 0x00 read as 22. There is no range check here, so the caller must
// know that at + 1 lies inside the vector.
uint16_t Read16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t Read32(const Bytes& b, size_t at) {
  // The cast comes before the shift because a uint16_t is promoted to a signed int, which a high
  // half of 0x8000 or more would overflow.
  return Read16(b, at) | static_cast<uint32_t>(Read16(b, at + 2)) << 16;
}

QImage ToQImage(const padrao_icon::IconImage& icon) {
  QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) image.setPixel(x, y, icon.at(x, y));
  }
  return image;
}

// Image readers choose their own pixel format for a file. One common format lets two images be
// compared by their pixels; an unreadable file stays a null image.
QImage LoadArgb(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

// A new file of its own in the temporary folder, so tests running side by side never share one.
std::string UniqueTempFile(const std::string& suffix) {
  std::string path = testing::TempDir() + "padrao-resources-XXXXXX" + suffix;
  // mkstemps needs the suffix length to find the six X's before it, and it overwrites them in
  // place, so path then holds the real name.
  const int fd = mkstemps(path.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // Only the name is wanted. The empty file stays on disk to keep that name taken, and the caller
  // removes it.
  close(fd);
  return path;
}

struct CommandResult {
  int code = -1;
  std::string output;
};

// Runs a tool and collects its output. A tool that is not installed fails the test that needs
// it: scripts/setup installs every one of them.
CommandResult RunTool(const std::string& program, const std::vector<std::string>& args) {
  // The tool writes to a file, not a pipe, so a long output cannot fill a buffer and stall the
  // tool while this function waits for it to end.
  const std::string log = UniqueTempFile(".txt");
  x11harness::ChildOptions options;
  options.outputFile = log;
  x11harness::ChildProcess process(program, args, options);
  const auto status = process.waitForExit(std::chrono::seconds(60));
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(log);
  // A tool still running after 60 seconds has no status and gives -1, which the tests' checks for
  // code 0 reject.
  return {status ? status->shellCode() : -1, text.str()};
}

TEST(IconFile, HeaderDeclaresOne32x32ImageWith32BitsPerPixel) {
  const Bytes ico = ReadBytes(kResources + "/padrao.ico");
  // 62 is 6 bytes of directory, 16 of its one entry and 40 of bitmap header. It is an ASSERT
  // because the reads below index the bytes directly.
  ASSERT_GE(ico.size(), 62u) << "too short for an icon directory and a bitmap header";
  // ICONDIR
  EXPECT_EQ(Read16(ico, 0), 0) << "reserved";
  EXPECT_EQ(Read16(ico, 2), 1) << "type: icon";
  EXPECT_EQ(Read16(ico, 4), 1) << "number of images";
  // ICONDIRENTRY
  EXPECT_EQ(ico[6], 32) << "width";
  EXPECT_EQ(ico[7], 32) << "height";
  EXPECT_EQ(Read16(ico, 10), 1) << "planes";
  EXPECT_EQ(Read16(ico, 12), 32) << "bits per pixel";
  const uint32_t size = Read32(ico, 14);
  const uint32_t offset = Read32(ico, 18);
  // The image follows the 6-byte directory and its single 16-byte entry with no gap.
  EXPECT_EQ(offset, 22u);
  EXPECT_EQ(offset + size, ico.size()) << "the image must end where the file does";
  // BITMAPINFOHEADER: the height counts colour and mask rows.
  EXPECT_EQ(Read32(ico, offset), 40u);
  EXPECT_EQ(Read32(ico, offset + 4), 32u);
  EXPECT_EQ(Read32(ico, offset + 8), 64u);
  EXPECT_EQ(Read16(ico, offset + 14), 32) << "bits per pixel";
  EXPECT_EQ(Read32(ico, offset + 16), 0u) << "uncompressed";
  // The mask has one bit per pixel, so a row of 32 pixels takes 4 bytes and needs no padding. The
  // sum is 40 + 4096 + 128 = 4264 bytes, which makes a file of 4286.
  EXPECT_EQ(size, 40u + 32 * 32 * 4 + 32 * 4) << "header, BGRA pixels and the AND mask";
}

TEST(IconFile, IcoAndPngShowTheSamePixelsAndTheMaskMarksTheTransparentOnes) {
  // Qt's own .ico reader is the independent check of row order and channel order.
  const QImage fromIco = LoadArgb(QString::fromStdString(kResources + "/padrao.ico"));
  const QImage fromPng = LoadArgb(QString::fromStdString(kResources + "/padrao.png"));
  ASSERT_FALSE(fromIco.isNull());
  ASSERT_FALSE(fromPng.isNull());
  ASSERT_EQ(fromPng.size(), QSize(kIconSize, kIconSize));
  EXPECT_EQ(fromIco, fromPng);

  const Bytes ico = ReadBytes(kResources + "/padrao.ico");
  // The mask follows the header and the colour rows: with an image offset of 22 and 32 pixels a
  // side it starts at byte 4158.
  const size_t mask = padrao_icon::kImageOffset + 40 + kIconSize * kIconSize * 4;
  ASSERT_EQ(ico.size(), mask + kIconSize * 4);
  int wrong = 0;
  for (int y = 0; y < kIconSize; ++y) {
    const size_t row = mask + static_cast<size_t>(kIconSize - 1 - y) * 4;  // bottom row first
    for (int x = 0; x < kIconSize; ++x) {
      // Only an alpha of exactly 0 counts as transparent. The translucent pixels of the shadow
      // must have their mask bit clear.
      const bool transparent = qAlpha(fromPng.pixel(x, y)) == 0;
      // The highest bit of each byte is the leftmost pixel: x = 10 is bit 5 of the row's second
      // byte.
      const bool masked = (ico[row + x / 8] >> (7 - x % 8)) & 1;
      if (masked != transparent) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "AND mask bits that disagree with the alpha channel";
}

TEST(IconFile, FilesAreWhatTheGeneratorDrawsNow) {
  const padrao_icon::IconImage icon = padrao_icon::DrawApplicationIcon();
  const char* hint = "; rebuild them with the target padrao_icon_refresh";
  EXPECT_EQ(ReadBytes(kResources + "/padrao.ico"), padrao_icon::EncodeIco(icon))
      << "resources/padrao.ico" << hint;
  // The .ico is compared byte for byte, but the .png by its decoded pixels, since the same picture
  // can be compressed into different bytes.
  EXPECT_EQ(LoadArgb(QString::fromStdString(kResources + "/padrao.png")), ToQImage(icon))
      << "resources/padrao.png" << hint;
}

TEST(IconArt, ShowsAWindowWithTheOrangeHeaderOverATransparentBackground) {
  const padrao_icon::IconImage icon = padrao_icon::DrawApplicationIcon();
  EXPECT_EQ(icon.at(0, 0), 0u) << "corners are fully transparent";
  EXPECT_EQ(icon.at(kIconSize - 1, kIconSize - 1), 0u);
  // The header's first and last rows, just inside the frame.
  EXPECT_EQ(icon.at(3, 4), 0xFFFFFFFFu) << "header starts white";
  EXPECT_EQ(icon.at(3, 11), 0xFFED9A47u) << "header ends RGB(237, 154, 71)";
  int translucent = 0;
  // The top byte is the alpha. Each pixel with an alpha from 1 to 254 makes the condition true and
  // adds 1.
  for (uint32_t pixel : icon.argb) translucent += (pixel >> 24) != 0 && (pixel >> 24) != 0xFF;
  EXPECT_GT(translucent, 0) << "the drop shadow is what needs the alpha channel";
}

TEST(IconResource, IsEmbeddedAsMainIconWithoutInitialisation) {
  // The test makes no Q_INIT_RESOURCE call, so the path exists only if the linked resource
  // registers itself before main.
  ASSERT_TRUE(QFile::exists(":/MAINICON"));
  EXPECT_EQ(LoadArgb(":/MAINICON"), LoadArgb(QString::fromStdString(kResources + "/padrao.png")));
}

TEST(Manifest, AsksForCommonControls6AndTheInvokersRights) {
  QFile file(QString::fromStdString(kResources + "/padrao.manifest"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<QString, QXmlStreamAttributes> elements;  // the last of each name, with its parent
  // The stack of open elements. Its top is the parent of the next start tag, which keeps the
  // program's own assemblyIdentity apart from the one inside dependentAssembly; the root has an
  // empty parent and becomes "/assembly".
  QStringList path;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString parent = path.isEmpty() ? QString() : path.last();
      elements[parent + "/" + xml.name().toString()] = xml.attributes();
      path.append(xml.name().toString());
    } else if (xml.isEndElement()) {
      path.removeLast();
    }
  }
  // Malformed XML also makes atEnd() true, so the loop ends either way and only this check tells
  // the two apart.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                               << xml.lineNumber();

  ASSERT_EQ(elements.count("/assembly"), 1u);
  EXPECT_TRUE(elements.count("assembly/assemblyIdentity")) << "the program's own identity";
  // Checked before the lookup, because operator[] on a map would insert an empty entry for a
  // missing element.
  ASSERT_TRUE(elements.count("dependentAssembly/assemblyIdentity"));
  const auto& controls = elements["dependentAssembly/assemblyIdentity"];
  const std::map<QString, QString> expected = {{"type", "win32"},
                                               {"name", "Microsoft.Windows.Common-Controls"},
                                               {"version", "6.0.0.0"},
                                               {"processorArchitecture", "*"},
                                               {"publicKeyToken", "6595b64144ccf1df"},
                                               {"language", "*"}};
  for (const auto& [attribute, value] : expected) {
    EXPECT_EQ(controls.value(attribute).toString(), value) << attribute.toStdString();
  }
  ASSERT_TRUE(elements.count("requestedPrivileges/requestedExecutionLevel"));
  const auto& level = elements["requestedPrivileges/requestedExecutionLevel"];
  EXPECT_EQ(level.value("level").toString(), "asInvoker");
  EXPECT_EQ(level.value("uiAccess").toString(), "false");
}

// One resource of a compiled .res file.
struct CompiledResource {
  std::string type;  // "#24" for a numbered type, else its name
  std::string name;  // the same for the name
  Bytes data;
};

// Reads the 16-bit resource format: each entry's header (sizes, type, name, flags) then its
// data, both aligned to four bytes.
std::vector<CompiledResource> ReadResFile(const Bytes& res) {
  std::vector<CompiledResource> resources;
  size_t at = 0;
  while (at + 8 <= res.size()) {
    const uint32_t dataSize = Read32(res, at);
    const uint32_t headerSize = Read32(res, at + 4);
    // A header size below 8 could not even cover the two size fields, and an entry must end inside
    // the file. Otherwise reading stops and the entries found so far are returned.
    if (headerSize < 8 || at + headerSize + dataSize > res.size()) break;
    size_t field = at + 8;
    // Reads one identifier and moves field past it, so the type must be read before the name.
    // 0xFFFF announces a number in the next two bytes; anything else is zero-terminated text in
    // 16-bit units, cut to char, which is enough for ASCII names.
    auto readId = [&]() {
      if (Read16(res, field) == 0xFFFF) {
        std::string id = "#" + std::to_string(Read16(res, field + 2));
        field += 4;
        return id;
      }
      std::string text;
      for (uint16_t c; (c = Read16(res, field)) != 0; field += 2) text += static_cast<char>(c);
      field += 2;
      return text;
    };
    CompiledResource resource;
    resource.type = readId();
    resource.name = readId();
    // Found from the header size, not from field, because padding and further header fields follow
    // the name.
    const size_t data = at + headerSize;
    resource.data.assign(res.begin() + static_cast<long>(data),
                         res.begin() + static_cast<long>(data + dataSize));
    // Entries without data are dropped, such as the empty one that opens a 32-bit .res file.
    if (dataSize > 0) resources.push_back(std::move(resource));
    // Rounds up to the next multiple of four: data ending at 105 puts the next entry at 108.
    at = (data + dataSize + 3) / 4 * 4;
  }
  return resources;
}

TEST(ResourceScript, CompilesWithWindresAndCarriesTheIconAndTheManifest) {
  const std::string res = UniqueTempFile(".res");
  // Only the resource compiler of the cross tools is installed, not its C compiler: the host's
  // C preprocessor does the preprocessing.
  const CommandResult compiled =
      RunTool("x86_64-w64-mingw32-windres", {"--preprocessor=cpp", "-I", kResources, "-i",
                                             kResources + "/padrao.rc", "-O", "res", "-o", res});
  ASSERT_EQ(compiled.code, 0) << compiled.output;
  const auto resources = ReadResFile(ReadBytes(res));
  fs::remove(res);

  // An empty name matches any resource of the type, and the first match wins. The pointer refers
  // into resources, which must stay unchanged while it is used.
  auto find = [&](const std::string& type, const std::string& name) -> const CompiledResource* {
    for (const auto& r : resources) {
      if (r.type == type && (name.empty() || r.name == name)) return &r;
    }
    return nullptr;
  };
  const CompiledResource* manifest = find("#24", "#1");  // RT_MANIFEST, id 1
  ASSERT_NE(manifest, nullptr) << "no manifest resource 1";
  EXPECT_EQ(manifest->data, ReadBytes(kResources + "/padrao.manifest"));

  const CompiledResource* group = find("#14", "MAINICON");  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no icon group named MAINICON";
  // A group entry takes 14 bytes against 16 in the .ico, because it ends in a 2-byte resource id
  // where the file has a 4-byte offset.
  ASSERT_EQ(group->data.size(), 6u + 14u) << "a group of one icon";
  EXPECT_EQ(Read16(group->data, 4), 1) << "images in the group";
  EXPECT_EQ(group->data[6], 32);
  EXPECT_EQ(group->data[7], 32);
  EXPECT_EQ(Read16(group->data, 12), 32) << "bits per pixel";

  // The resource compiler numbers the images itself, so any id is accepted.
  const CompiledResource* image = find("#3", "");  // RT_ICON
  ASSERT_NE(image, nullptr);
  const Bytes ico = ReadBytes(kResources + "/padrao.ico");
  // The .ico holds a single image, so everything from the image offset to the end of the file
  // belongs to it.
  EXPECT_EQ(image->data, Bytes(ico.begin() + padrao_icon::kImageOffset, ico.end()))
      << "the icon image must be the .ico's bitmap as it stands";
}

TEST(DesktopEntry, PassesTheValidatorAndStartsPadraoWithItsIcon) {
  const std::string entry = kResources + "/padrao.desktop";
  const CommandResult validated = RunTool("desktop-file-validate", {entry});
  EXPECT_EQ(validated.code, 0) << validated.output;
  // The validator can print warnings and hints and still exit with 0, so its output must be empty
  // too.
  EXPECT_EQ(validated.output, "") << "the validator's warnings and hints";

  std::ifstream in(entry);
  std::map<std::string, std::string> keys;
  for (std::string line; std::getline(in, line);) {
    // Splits at the first '=', so a value may contain more of them. Lines without one, such as
    // group headers, are skipped, and a repeated key keeps its last value.
    const auto equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  // A missing key reads as an empty string here and fails the comparison.
  EXPECT_EQ(keys["Exec"], "padrao");
  EXPECT_EQ(keys["Icon"], "padrao");
  EXPECT_EQ(keys["Type"], "Application");
}

}  // namespace
