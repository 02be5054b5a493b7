// The real program started and closed fifty times in a row on one X server, as a user who opens
// and closes it all day: every run shows its window and exits with code 0. Half the runs are
// closed as soon as the window appears, half once it has painted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

constexpr int kStarts = 50;
constexpr milliseconds kWindowTimeout(20000);
constexpr milliseconds kPaintTimeout(10000);
constexpr milliseconds kExitTimeout(10000);

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Why one start did not end well, or empty when it did.
std::string StartAndClose(XvfbServer& server, XConnection& x, bool waitForPaint,
                          const fs::path& outputFile) {
  auto process = StartOnDisplay(server.display(), PADRAO_PATH, {}, outputFile.string());
  const auto window = WaitForMappedWindow(x, *process, kWindowTimeout);
  if (!window)
    return process->exitStatus() ? "ended without a window: " + process->exitStatus()->describe()
                                 : "no window within 20 s";
  if (waitForPaint && !WaitUntilPainted(x, *window, kPaintTimeout))
    return "the window did not finish painting within 10 s";
  const auto status = CloseAsUser(x, *window, *process, kExitTimeout);
  if (!status) return "still running 10 s after the window was closed";
  if (!status->exited || status->code != 0) return status->describe();
  return {};
}

TEST(PadraoRepeatedStarts, FiftyStartsAndClosesInARowAllExitWithCode0) {
  XvfbServer server;
  XConnection x(server.display());
  std::string dir = (fs::temp_directory_path() / "padrao-starts-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::ostringstream failures;
  int ended = 0;
  for (int run = 0; run < kStarts; ++run) {
    const fs::path output = fs::path(dir) / ("run" + std::to_string(run) + ".out");
    std::string failure;
    try {
      failure = StartAndClose(server, x, run % 2 == 1, output);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (failure.empty())
      ++ended;
    else
      failures << "run " << run << ": " << failure << "\n" << ReadAll(output);
  }
  fs::remove_all(dir);
  EXPECT_EQ(ended, kStarts) << failures.str();
}

}  // namespace
