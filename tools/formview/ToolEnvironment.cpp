#include "tools/formview/ToolEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

RuntimeDirectory::RuntimeDirectory() {
  if (std::getenv("XDG_RUNTIME_DIR")) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "formview-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
  made_ = pattern;
  setenv("XDG_RUNTIME_DIR", made_.c_str(), 1);
}

RuntimeDirectory::~RuntimeDirectory() {
  std::error_code ignored;
  if (!made_.empty()) std::filesystem::remove_all(made_, ignored);
}

void UseOffscreenPlatform() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (const char* scaling :
       {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
    unsetenv(scaling);
}
