// The program on a Wayland desktop: a real compositor (Weston, drawing its output into a window
// of the test's own X server, where the harness can read its pixels and click), the program
// started as a Wayland session starts it, with no X display to fall back on. It must run natively,
// title its toplevel "FMenu", show the client area it shows on X11, pixel for pixel, and end with
// 0 when its decoration's close button is clicked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tools/x11/PngFile.h"
#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr milliseconds kTimeout(15000);
constexpr int kClientWidth = 442;
constexpr int kClientHeight = 298;
// Qt draws the window's decoration itself where the compositor leaves it to the client, as
// Weston does: a title bar above the client area, thin borders beside and below it, and the
// close button at the right of the title bar.
constexpr int kDecorationTop = 30;
constexpr int kDecorationSide = 3;
constexpr int kCloseButtonFromRight = 20;  // its centre, from the decoration's right edge
constexpr int kCloseButtonFromTop = 15;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where `part` stands, pixel for pixel, inside `whole`.
std::optional<std::pair<int, int>> Find(const RgbImage& whole, const RgbImage& part) {
  for (int y = 0; y + part.height <= whole.height; ++y)
    for (int x = 0; x + part.width <= whole.width; ++x) {
      bool same = true;
      for (int py = 0; same && py < part.height; ++py)
        for (int px = 0; same && px < part.width; ++px)
          same = whole.at(x + px, y + py) == part.at(px, py);
      if (same) return std::make_pair(x, y);
    }
  return std::nullopt;
}

class WaylandDesktop : public testing::Test {
 protected:
  void SetUp() override {
    runtime_ = testing::TempDir() + "wayland-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime_.data()), nullptr);
    chmod(runtime_.c_str(), 0700);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(runtime_, ignored);
  }

  XvfbServer server_;
  XConnection x_{server_.display()};
  std::string runtime_;
  const std::string log_ = testing::TempDir() + "padrao-wayland.txt";
};

TEST_F(WaylandDesktop, RunsNativelyWithTheX11PixelsAndClosesByItsDecoration) {
  // What the program shows on X11, on the bare X server: the reference for its pixels.
  RgbImage onX11;
  {
    auto program = StartOnDisplay(server_.display(), PADRAO_PATH);
    const auto window = WaitForMappedWindow(x_, *program, kTimeout);
    ASSERT_TRUE(window);
    const auto painted = WaitUntilPainted(x_, *window, kTimeout);
    ASSERT_TRUE(painted);
    ASSERT_EQ(painted->width, kClientWidth);
    ASSERT_EQ(painted->height, kClientHeight);
    onX11 = *painted;
    const auto status = CloseAsUser(x_, *window, *program, kTimeout);
    ASSERT_TRUE(status && status->exited && status->code == 0);
  }

  ChildOptions compositor;
  compositor.outputFile = testing::TempDir() + "weston.txt";
  compositor.environment = {{"DISPLAY", server_.display()},
                            {"XDG_RUNTIME_DIR", runtime_},
                            {"WAYLAND_DISPLAY", std::nullopt},
                            {"WAYLAND_SOCKET", std::nullopt}};
  ChildProcess weston("weston",
                      {"--backend=x11-backend.so", "--socket=padrao-test", "--width=1000",
                       "--height=700", "--idle-time=0"},
                      compositor);
  const auto output = WaitForMappedWindow(x_, weston, kTimeout);
  ASSERT_TRUE(output) << "Weston showed no output window:\n" << ReadAll(compositor.outputFile);
  const auto deadline = Clock::now() + kTimeout;
  while (!fs::exists(runtime_ + "/padrao-test") && Clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(20));

  // As a Wayland session starts a program: the session type and the compositor's socket, no X
  // display, and no choice of platform, which is Qt's to make.
  ChildOptions session;
  session.outputFile = log_;
  session.environment = {{"WAYLAND_DISPLAY", "padrao-test"},
                         {"XDG_RUNTIME_DIR", runtime_},
                         {"XDG_SESSION_TYPE", "wayland"},
                         {"DISPLAY", std::nullopt},
                         {"QT_QPA_PLATFORM", std::nullopt},
                         {"LANG", "C.UTF-8"},
                         // The client's side of the protocol, to read the toplevel's title.
                         {"WAYLAND_DEBUG", "client"}};
  ChildProcess program(PADRAO_PATH, {}, session);

  // The client area, found in the compositor's output once it shows the same pixels as on X11.
  std::optional<std::pair<int, int>> at;
  RgbImage screen;
  while (!at && program.running() && Clock::now() < deadline + kTimeout) {
    if (auto grabbed = x_.grab(*output)) {
      screen = *grabbed;
      at = Find(screen, onX11);
    }
    if (!at) std::this_thread::sleep_for(milliseconds(100));
  }
  if (!at && !screen.empty()) SavePng(screen, testing::TempDir() + "weston-output.png");
  ASSERT_TRUE(at) << "the client area never showed the X11 pixels; the compositor's output is "
                  << testing::TempDir() << "weston-output.png\n"
                  << ReadAll(log_).substr(0, 4000);
  EXPECT_NE(ReadAll(log_).find(".set_title(\"FMenu\")"), std::string::npos)
      << "no toplevel titled FMenu";

  const int right = at->first + kClientWidth + kDecorationSide;
  const int top = at->second - kDecorationTop;
  // A busy compositor can pass on a click that arrives with the pointer's entry into the
  // window, before the window knows the pointer is there; a user whose click went unanswered
  // clicks again, and so does the test, a few times within the time allowed.
  std::optional<ExitStatus> status;
  for (int click = 1; click <= 3 && !status; ++click) {
    ASSERT_TRUE(x_.click(*output, right - kCloseButtonFromRight, top + kCloseButtonFromTop));
    status = program.waitForExit(click < 3 ? milliseconds(3000) : kTimeout);
  }
  ASSERT_TRUE(status) << "still running after its close button was clicked three times";
  EXPECT_TRUE(status->exited) << status->describe();
  EXPECT_EQ(status->code, 0);
}

}  // namespace
