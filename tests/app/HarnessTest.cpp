// The X11 harness proved on a fixture window whose title, place, size and pixels are known, so
// a failure of the end-to-end tests points at the program, not at the harness.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/app/fixtures/HarnessFixture.h"
#include "tools/x11/PngFile.h"
#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// Upper limits for waits, not fixed delays: a wait returns as soon as its condition holds, so
// generous values cost time only in a failing run. The window limit serves twice, for a window to
// appear and then for its pixels to settle.
constexpr milliseconds kWindowTimeout(10000);
constexpr milliseconds kExitTimeout(5000);
constexpr KeySymbol kEscapeKey = 0xff1b;

// A file that cannot be opened gives an empty string rather than an error, so a check on the text
// fails with nothing to show.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string MakeTempDir() {
  std::string pattern = testing::TempDir() + "padrao-harness-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so the string must be writable, and
  // afterwards it holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Every pixel of the fixture window: its body colour, and a marker in two opposite corners that
// shows rows and columns are neither flipped nor shifted.
void ExpectFixturePixels(const RgbImage& image) {
  using namespace harness_fixture;
  // The size is checked first because the loops index by the expected size. ASSERT returns from
  // this helper only; the calling test goes on.
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t expected = kBody;
      if (x == 0 && y == 0) expected = kTopLeftMarker;
      if (x == kWidth - 1 && y == kHeight - 1) expected = kBottomRightMarker;
      // The counter goes up only for a differing pixel, and only the first one is reported. With
      // three wrong pixels the counter reads 0, 1, 2, so one message appears and the final check
      // shows 3.
      if (image.at(x, y) != expected && wrong++ == 0) {
        ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << "): " << std::hex
                      << image.at(x, y) << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ from the fixture's";
}

TEST(XvfbServer, AcceptsConnectionsOnItsOwnDisplayAndGoesAwayWhenDestroyed) {
  std::string firstDisplay;
  pid_t firstPid = 0;
  {
    // The inner scope ends both servers before the checks below it, so the display name and pid
    // are copied out first. Each connection closes at the end of its own loop pass, while its
    // server still runs.
    XvfbServer first;
    XvfbServer second;  // a second server must not take the first one's display
    firstDisplay = first.display();
    firstPid = first.pid();
    EXPECT_NE(first.display(), second.display());
    for (const XvfbServer* server : {&first, &second}) {
      EXPECT_GE(server->displayNumber(), XvfbServer::kFirstDisplay);
      EXPECT_LE(server->displayNumber(), XvfbServer::kLastDisplay);
      XConnection x(server->display());
      EXPECT_EQ(x.screenWidth(), XvfbServer::kScreenWidth);
      EXPECT_EQ(x.screenHeight(), XvfbServer::kScreenHeight);
      EXPECT_TRUE(x.mappedTopLevelWindows().empty());
    }
  }
  // The braces matter: with parentheses the statement would declare a variable named firstDisplay
  // instead of opening a connection.
  EXPECT_THROW(XConnection{firstDisplay}, std::runtime_error);
  // Signal 0 delivers nothing and only asks whether the pid exists. A zombie still counts as
  // existing, so -1 also shows that the process was reaped.
  EXPECT_EQ(kill(firstPid, 0), -1) << "Xvfb still runs after its server object is gone";
  // Dropping the leading colon gives the number in the lock file's name: ":99" becomes
  // /tmp/.X99-lock.
  EXPECT_EQ(access(("/tmp/.X" + firstDisplay.substr(1) + "-lock").c_str(), F_OK), -1)
      << "Xvfb left its lock file";
}

TEST(ChildProcess, ReportsFailureToStartAndHowTheProcessEnded) {
  try {
    // A program that cannot start must throw from the constructor, with its path in the message,
    // not show up later as an exit code.
    ChildProcess missing("/nonexistent/program", {});
    ADD_FAILURE() << "starting a missing program did not throw";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/program"), std::string::npos) << e.what();
  }

  ChildOptions options;
  // nullopt removes a variable instead of emptying it. The shell's ${HOME+x} yields x even for an
  // empty HOME, so exit 7 is reached only when the probe is set and HOME is really absent.
  options.environment = {{"PADRAO_HARNESS_PROBE", "set"}, {"HOME", std::nullopt}};
  ChildProcess environment(
      "sh", {"-c", "test \"$PADRAO_HARNESS_PROBE\" = set && test -z \"${HOME+x}\" && exit 7"},
      options);
  auto status = environment.waitForExit(kExitTimeout);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 7) << "the child did not get the environment changes";

  ChildProcess sleeper("sleep", {"30"});
  // An empty result means the time ran out; the child is left running, which the SIGKILL below
  // relies on.
  EXPECT_FALSE(sleeper.waitForExit(milliseconds(100))) << "waitForExit did not wait";
  sleeper.signal(SIGKILL);
  status = sleeper.waitForExit(kExitTimeout);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->signal, SIGKILL);
  // Shell convention for death by signal: SIGKILL is 9, so the code is 137.
  EXPECT_EQ(status->shellCode(), 128 + SIGKILL);
}

class HarnessOnFixture : public testing::Test {
 protected:
  // The server must be declared before the connection: x_ is built from its display name and,
  // being destroyed in reverse order, closes while the server is still there. Every test gets a
  // new pair.
  XvfbServer server_;
  XConnection x_{server_.display()};

  std::unique_ptr<ChildProcess> start(const std::vector<std::string>& args = {}) {
    return StartOnDisplay(server_.display(), HARNESS_FIXTURE_PATH, args);
  }
};

TEST_F(HarnessOnFixture, FindsTheWindowAndReadsItsTitlesGeometryAndPixels) {
  auto fixture = start();
  const auto window = WaitForMappedWindow(x_, *fixture, kWindowTimeout);
  ASSERT_TRUE(window) << "no window from the fixture";
  // A mapped window may not have drawn yet, hence the wait. Its result is asserted only further
  // down, so titles and geometry are still checked when the pixels never settle.
  const auto image = WaitUntilPainted(x_, *window, kWindowTimeout);

  EXPECT_EQ(x_.mappedTopLevelWindows().size(), 1u);
  EXPECT_EQ(x_.wmName(*window), std::string(harness_fixture::kTitle));
  EXPECT_EQ(x_.netWmName(*window), std::string(harness_fixture::kTitle));
  EXPECT_EQ(x_.geometry(*window),
            (WindowGeometry{harness_fixture::kLeft, harness_fixture::kTop, harness_fixture::kWidth,
                            harness_fixture::kHeight}));
  ASSERT_TRUE(image) << "the window's pixels did not settle";
  ExpectFixturePixels(*image);
}

TEST_F(HarnessOnFixture, ClosingAsAUserEndsTheProgramWithItsExitCode) {
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {{{}, 0}, {{"--exit-code", "3"}, 3}};
  // Code 3 shows that the status comes from the program and is not just a default 0. Both passes
  // share one server, so the first window must be gone before the second start, or the search
  // could find the wrong one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto fixture = start(c.args);
    const auto window = WaitForMappedWindow(x_, *fixture, kWindowTimeout);
    ASSERT_TRUE(window);
    const auto protocols = x_.protocols(*window);
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), "WM_DELETE_WINDOW"), protocols.end());

    const auto status = CloseAsUser(x_, *window, *fixture, kExitTimeout);
    ASSERT_TRUE(status) << "the fixture still runs after its window was closed";
    EXPECT_TRUE(status->exited) << status->describe();
    EXPECT_EQ(status->code, c.code);
    EXPECT_TRUE(x_.mappedTopLevelWindows().empty());
  }
}

TEST_F(HarnessOnFixture, KeysReachTheWindowOnceItHasTheFocus) {
  auto fixture = start();
  const auto window = WaitForMappedWindow(x_, *fixture, kWindowTimeout);
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitUntilPainted(x_, *window, kWindowTimeout));
  // Nothing else here hands out the keyboard focus, so the test sets it before sending the key.
  ASSERT_TRUE(x_.focus(*window));
  EXPECT_EQ(x_.focusedWindow(), *window);
  ASSERT_TRUE(x_.pressKey(*window, kEscapeKey));
  const auto status = fixture->waitForExit(kExitTimeout);
  ASSERT_TRUE(status) << "Escape did not reach the fixture";
  EXPECT_EQ(status->shellCode(), harness_fixture::kEscapeExitCode);
}

TEST_F(HarnessOnFixture, WaitingForAWindowEndsAtTheTimeoutOrWhenTheProgramEnds) {
  auto hidden = start({"--hidden"});
  auto began = Clock::now();
  EXPECT_FALSE(WaitForMappedWindow(x_, *hidden, milliseconds(1000)));
  EXPECT_GE(Clock::now() - began, milliseconds(1000));
  EXPECT_TRUE(hidden->running());

  auto failing = StartOnDisplay(server_.display(), "false");
  began = Clock::now();
  EXPECT_FALSE(WaitForMappedWindow(x_, *failing, kWindowTimeout));
  // Half of the 10 s limit passed in, so a wait that ran to its timeout cannot pass for one that
  // noticed the exit.
  EXPECT_LT(Clock::now() - began, milliseconds(5000)) << "kept waiting after the program ended";
  ASSERT_TRUE(failing->exitStatus());
  EXPECT_EQ(failing->exitStatus()->code, 1);
}

// The command-line tool as scripts/run uses it: its own Xvfb, a screenshot, the exit code.
class Xwin : public testing::Test {
 protected:
  // Runs after a failed ASSERT too, so the folder does not outlive the test.
  ~Xwin() override { std::filesystem::remove_all(dir_); }

  std::string dir_ = MakeTempDir();
  std::string output_ = dir_ + "/output.txt";

  ExitStatus run(const std::vector<std::string>& args) {
    ChildOptions options;
    options.outputFile = output_;
    // Without DISPLAY the tool cannot fall back on the caller's desktop and has to use the server
    // it starts itself.
    options.environment = {{"DISPLAY", std::nullopt}};
    ChildProcess xwin(XWIN_PATH, args, options);
    auto status = xwin.waitForExit(seconds(60));
    if (!status) throw std::runtime_error("xwin did not end");
    return *status;
  }
  std::string output() const { return ReadFile(output_); }
};

TEST_F(Xwin, SavesTheWindowClosesItAndPassesOnTheExitCode) {
  // Nothing here creates the shots folder, so the tool has to.
  const std::string png = dir_ + "/shots/fixture.png";
  // Arguments after the bare -- go to the fixture, not to the tool.
  const auto status = run({"screenshot-and-close", "--xvfb", "--program", HARNESS_FIXTURE_PATH,
                           "--png", png, "--", "--exit-code", "3"});
  EXPECT_EQ(status.shellCode(), 3) << output();
  EXPECT_NE(output().find(png + "\n"), std::string::npos) << output();
  EXPECT_NE(output().find("harness_fixture exited with code 3"), std::string::npos) << output();
  const auto image = LoadPng(png);
  ASSERT_TRUE(image) << "no screenshot at " << png;
  ExpectFixturePixels(*image);
}

TEST_F(Xwin, FailsWithCode2WhenNoWindowAppears) {
  const auto status = run({"screenshot-and-close", "--xvfb", "--timeout", "1", "--program",
                           HARNESS_FIXTURE_PATH, "--png", dir_ + "/none.png", "--", "--hidden"});
  EXPECT_EQ(status.shellCode(), 2) << output();
  EXPECT_NE(output().find("no window from harness_fixture"), std::string::npos) << output();
  EXPECT_NE(access((dir_ + "/none.png").c_str(), F_OK), 0) << "a screenshot without a window";
}

}  // namespace
