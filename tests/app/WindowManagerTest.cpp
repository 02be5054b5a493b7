// padrao under a real reparenting window manager (openbox, started by the test on its own Xvfb):
// where its framed window appears, whether the frame moves once it is on the screen, and how the
// program ends when the window manager's close request arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "tools/x11/ProgramWindow.h"
#include "tools/x11/WindowManager.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;

constexpr int kClientWidth = 442;
constexpr int kClientHeight = 298;
constexpr milliseconds kWindowTimeout(10000);
constexpr milliseconds kSettleTimeout(5000);
constexpr milliseconds kExitTimeout(5000);

std::string Describe(const WindowGeometry& g) {
  std::ostringstream text;
  text << g.width << "x" << g.height << " at (" << g.x << ", " << g.y << ")";
  return text.str();
}

// One start of padrao on a screen of the given size under openbox, recorded up to its exit.
struct FramedRun {
  WindowGeometry client;
  WindowGeometry frame;
  // Where the frame stood when it was mapped, and every place it was moved to afterwards.
  std::vector<WindowGeometry> frameAfterMap;
  std::optional<ExitStatus> exitAfterClose;
};

FramedRun StartFramedAndClose(int screenWidth, int screenHeight) {
  FramedRun run;
  XvfbServer server(screenWidth, screenHeight);
  WindowManager manager(server.display());
  XConnection x(server.display());
  x.watchTopLevels();
  auto process = StartOnDisplay(server.display(), PADRAO_PATH);
  const auto window = WaitForManagedWindow(x, *process, kWindowTimeout);
  if (!window) throw std::runtime_error("no window framed by openbox within 10 s");
  // Settled once two looks 200 ms apart agree on the window and its frame. (Pixels cannot tell:
  // a window reaching past the screen's edge cannot be read.)
  const auto frameWindow = x.topLevelOf(*window);
  std::optional<WindowGeometry> client, frame;
  for (const auto deadline = std::chrono::steady_clock::now() + kSettleTimeout;;) {
    const auto before = std::pair(client, frame);
    std::this_thread::sleep_for(milliseconds(200));
    client = x.geometry(*window);
    frame = frameWindow ? x.outerGeometry(*frameWindow) : std::nullopt;
    if (!client || !frame) throw std::runtime_error("the window went before it was measured");
    if (std::pair(client, frame) == before) break;
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("the window still moved 5 s after it was mapped");
  }
  run.client = *client;
  run.frame = *frame;
  bool mapped = false;
  for (const TopLevelChange& change : x.takeTopLevelChanges()) {
    if (change.window != *frameWindow) continue;
    mapped = mapped || change.kind == TopLevelChange::kMapped;
    if (mapped) run.frameAfterMap.push_back(change.outer);
  }
  run.exitAfterClose = CloseAsUser(x, *window, *process, kExitTimeout);
  return run;
}

void ExpectClosedWithCode0(const FramedRun& run) {
  ASSERT_TRUE(run.exitAfterClose) << "still running 5 s after WM_DELETE_WINDOW";
  EXPECT_TRUE(run.exitAfterClose->exited) << run.exitAfterClose->describe();
  EXPECT_EQ(run.exitAfterClose->code, 0);
}

void ExpectNeverMovedAfterMap(const FramedRun& run) {
  ASSERT_FALSE(run.frameAfterMap.empty()) << "the frame's mapping was not seen";
  for (const WindowGeometry& seen : run.frameAfterMap) {
    EXPECT_EQ(seen.x, run.frame.x) << "the frame appeared or moved to " << Describe(seen)
                                   << " before it settled at " << Describe(run.frame);
    EXPECT_EQ(seen.y, run.frame.y) << "the frame appeared or moved to " << Describe(seen)
                                   << " before it settled at " << Describe(run.frame);
  }
}

TEST(PadraoUnderWindowManager, FrameIsCentredOnTheScreenFromTheStart) {
  const FramedRun run = StartFramedAndClose(XvfbServer::kScreenWidth, XvfbServer::kScreenHeight);
  EXPECT_EQ(run.client.width, kClientWidth);
  EXPECT_EQ(run.client.height, kClientHeight);
  // Without a frame around the client area this test would show nothing of the frame's part.
  ASSERT_GT(run.frame.height, run.client.height) << "openbox put no frame around the window";
  // Twice the centres, to stay in integers: the frame's and the screen's within 1 px.
  EXPECT_NEAR(2 * run.frame.x + run.frame.width, XvfbServer::kScreenWidth, 2)
      << "frame " << Describe(run.frame);
  EXPECT_NEAR(2 * run.frame.y + run.frame.height, XvfbServer::kScreenHeight, 2)
      << "frame " << Describe(run.frame);
  ExpectNeverMovedAfterMap(run);
  ExpectClosedWithCode0(run);
}

// A frame larger than the screen cannot be centred and still show its caption and close button:
// its top-left corner stays at the top-left of the screen's free area (openbox here reserves no
// part of the screen, so that is the screen's corner).
TEST(PadraoUnderWindowManager, FrameLargerThanTheScreenKeepsItsTopLeftCornerOnIt) {
  const FramedRun run = StartFramedAndClose(320, 200);
  EXPECT_EQ(run.client.width, kClientWidth);
  EXPECT_EQ(run.client.height, kClientHeight);
  EXPECT_EQ(run.frame.x, 0) << "frame " << Describe(run.frame);
  EXPECT_EQ(run.frame.y, 0) << "frame " << Describe(run.frame);
  ExpectNeverMovedAfterMap(run);
  ExpectClosedWithCode0(run);
}

}  // namespace
