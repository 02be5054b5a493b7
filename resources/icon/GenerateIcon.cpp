// Writes the application icon as padrao.ico and padrao.png into the folder given, normally
// resources/ itself:  padrao_icongen <folder>
// The two files are kept in the repository beside the resource script that embeds them; a test
// fails when they no longer match what this program draws.
#include <QImage>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>

#include "resources/icon/IcoFormat.h"
#include "resources/icon/IconArt.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: padrao_icongen <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const padrao_icon::IconImage icon = padrao_icon::DrawApplicationIcon();

  const std::string icoPath = folder + "/padrao.ico";
  const std::vector<uint8_t> ico = padrao_icon::EncodeIco(icon);
  std::ofstream out(icoPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "padrao_icongen: cannot write %s\n", icoPath.c_str());
    return 1;
  }

  const std::string pngPath = folder + "/padrao.png";
  QImage png(padrao_icon::kIconSize, padrao_icon::kIconSize, QImage::Format_ARGB32);
  for (int y = 0; y < padrao_icon::kIconSize; ++y) {
    for (int x = 0; x < padrao_icon::kIconSize; ++x) png.setPixel(x, y, icon.at(x, y));
  }
  if (!png.save(QString::fromStdString(pngPath), "PNG")) {
    std::fprintf(stderr, "padrao_icongen: cannot write %s\n", pngPath.c_str());
    return 1;
  }
  std::printf("%s\n%s\n", icoPath.c_str(), pngPath.c_str());
  return 0;
}
