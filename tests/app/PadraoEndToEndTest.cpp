// The real program, started on an X server of its own as a user would start it: its one window,
// where it stands, what it paints, and how it ends when the window is closed.
//
// Each program start is costly, so the suite starts padrao once, and each renamed copy of it
// once, records everything the tests look at, and closes them; the tests then read those records.
// Screenshots of both runs are kept in the build folder for whoever reads a failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/x11/PngFile.h"
#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

constexpr int kClientWidth = 442;
constexpr int kClientHeight = 298;
constexpr int kGradientRows = 39;
constexpr int kEtchedTop = 39;  // the shadow row; the highlight row is under it
constexpr int kClientTop = 41;
constexpr int kStatusBarRows = 26;
constexpr int kStatusBarTop = kClientHeight - kStatusBarRows;  // 272
constexpr int kSampleColumns[] = {10, kClientWidth - 1};  // left of the title, and the right end

constexpr milliseconds kWindowTimeout(10000);
constexpr milliseconds kPaintTimeout(5000);
constexpr milliseconds kExitTimeout(5000);

// Everything one start of a program showed, from its window appearing to its exit.
struct RunRecord {
  std::string failure;  // why the run could not be recorded; empty when it was
  std::string screenshot;
  size_t mappedWindows = 0;
  std::optional<std::string> wmName;
  std::optional<std::string> netWmName;
  std::optional<WindowGeometry> geometry;
  RgbImage pixels;
  std::string closeFailure;  // why the window could not be closed as a user closes it
  std::optional<ExitStatus> exitAfterClose;
  std::string output;  // what the program wrote to its standard output and error
};

RunRecord StartRecordAndClose(const std::string& program, const std::string& screenshot,
                              const EnvironmentChanges& environment = {}) {
  RunRecord run;
  try {
    XvfbServer server;
    XConnection x(server.display());
    const std::string outputFile = screenshot + ".out";
    std::filesystem::create_directories(std::filesystem::path(outputFile).parent_path());
    auto process = StartOnDisplay(server.display(), program, {}, outputFile, environment);
    const auto window = WaitForMappedWindow(x, *process, kWindowTimeout);
    if (!window) {
      run.failure = process->exitStatus() ? program + " " + process->exitStatus()->describe() +
                                                " without showing a window"
                                          : "no window from " + program + " within 10 s";
      return run;
    }
    const auto painted = WaitUntilPainted(x, *window, kPaintTimeout);
    if (!painted) {
      run.failure = "the window's pixels did not settle within 5 s";
      return run;
    }
    run.pixels = *painted;
    run.screenshot = screenshot;
    SavePng(run.pixels, screenshot);
    run.mappedWindows = x.mappedTopLevelWindows().size();
    run.wmName = x.wmName(*window);
    run.netWmName = x.netWmName(*window);
    run.geometry = x.geometry(*window);
    try {
      run.exitAfterClose = CloseAsUser(x, *window, *process, kExitTimeout);
    } catch (const std::exception& e) {
      run.closeFailure = e.what();
    }
    std::ifstream out(outputFile);
    run.output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    run.failure = e.what();
  }
  return run;
}

// The header's gradient, worked out here independently of the program: 256 colour bands from
// white to RGB(237, 154, 71), band i covering rows MulDiv(i, 39, 256) up to MulDiv(i + 1, 39,
// 256), each component S + P * ((i * D + 127) / 255) with D = |E - S| and P = -1.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

uint32_t ExpectedGradientRow(int y) {
  constexpr int kStart[3] = {255, 255, 255};
  constexpr int kEnd[3] = {237, 154, 71};
  for (int band = 0; band < 256; ++band) {
    if (MulDiv(band, kGradientRows, 256) <= y && y < MulDiv(band + 1, kGradientRows, 256)) {
      int c[3];
      for (int i = 0; i < 3; ++i) {
        const int delta = std::abs(kEnd[i] - kStart[i]);
        c[i] = kStart[i] - (band * delta + 127) / 255;
      }
      return Rgb(c[0], c[1], c[2]);
    }
  }
  return 0xFFFFFFFF;  // no band covers the row: cannot be a pixel
}

std::string Hex(uint32_t rgb) {
  std::ostringstream text;
  text << "#" << std::hex << std::uppercase;
  text.width(6);
  text.fill('0');
  text << rgb;
  return text.str();
}

int Brightness(uint32_t rgb) { return Red(rgb) + Green(rgb) + Blue(rgb); }

bool RowsEqual(const RgbImage& a, const RgbImage& b, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

class PadraoEndToEnd : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string shots = E2E_SCREENSHOT_DIR;
    padrao_ = new RunRecord(StartRecordAndClose(PADRAO_PATH, shots + "/padrao.png"));

    // The status bar shows the application's title, which comes from the program's file name:
    // the same program under names that make one title must show the same status bar, and
    // under names that make another title, another one. Copies, and a symbolic link, which
    // counts by its own name.
    std::string dir = (fs::temp_directory_path() / "padrao-e2e-XXXXXX").string();
    const bool made = mkdtemp(dir.data()) != nullptr;
    for (const char* name : kRenamed) {
      RunRecord*& run = renamed_[name];
      if (!made) {
        run = new RunRecord;
        run->failure = "cannot make a folder for the renamed copies";
        continue;
      }
      const fs::path program = fs::path(dir) / name;
      std::error_code error;
      if (std::string_view(name) == kLink) {
        fs::create_symlink(PADRAO_PATH, program, error);
      } else {
        fs::copy_file(PADRAO_PATH, program, error);
        if (!error) fs::permissions(program, fs::perms::owner_all, fs::perm_options::add, error);
      }
      if (error) {
        run = new RunRecord;
        run->failure = "cannot make " + program.string() + ": " + error.message();
        continue;
      }
      run = new RunRecord(StartRecordAndClose(program.string(), shots + "/" + name + ".png"));
    }
    if (made) fs::remove_all(dir);
    scaled_ = new RunRecord(
        StartRecordAndClose(PADRAO_PATH, shots + "/padrao-scaled.png", {{"QT_SCALE_FACTOR", "2"}}));
  }
  static void TearDownTestSuite() {
    delete padrao_;
    for (auto& [name, run] : renamed_) delete run;
    renamed_.clear();
    delete scaled_;
  }

  // Every run of the suite, for the checks every start must pass.
  static std::vector<const RunRecord*> AllRuns() {
    std::vector<const RunRecord*> runs{padrao_};
    for (const auto& [name, run] : renamed_) runs.push_back(run);
    return runs;
  }

  // The program under other names: each pair must give one title, the pairs different ones.
  static constexpr const char* kLink = "Menu.app";  // a symbolic link to padrao
  static constexpr const char* kRenamed[] = {"MyTool.bin", "Mytool", "mYtOOL.exe.old",
                                             "mytool",     kLink,    "Menu"};

  // The run, or a failed test when it could not be recorded.
  static const RunRecord& Recorded(const RunRecord* run) {
    if (!run->failure.empty()) ADD_FAILURE() << run->failure;
    return *run;
  }
  static bool HasWindow(const RunRecord& run) {
    return run.failure.empty() && run.pixels.width == kClientWidth &&
           run.pixels.height == kClientHeight;
  }

  static RunRecord* padrao_;
  static std::map<std::string, RunRecord*> renamed_;
  static RunRecord* scaled_;  // started with Qt's scale factor 2, as on a high-density screen
};

RunRecord* PadraoEndToEnd::padrao_ = nullptr;
RunRecord* PadraoEndToEnd::scaled_ = nullptr;
std::map<std::string, RunRecord*> PadraoEndToEnd::renamed_;

TEST_F(PadraoEndToEnd, ShowsOneWindowCaptionedFMenu) {
  const RunRecord& run = Recorded(padrao_);
  ASSERT_TRUE(run.failure.empty());
  EXPECT_EQ(run.mappedWindows, 1u) << "mapped top-level windows";
  EXPECT_EQ(run.wmName, std::string("FMenu")) << "WM_NAME";
  EXPECT_EQ(run.netWmName, std::string("FMenu")) << "_NET_WM_NAME";
}

TEST_F(PadraoEndToEnd, ClientAreaIs442x298CentredOnTheScreen) {
  const RunRecord& run = Recorded(padrao_);
  ASSERT_TRUE(run.geometry);
  EXPECT_EQ(run.geometry->width, kClientWidth);
  EXPECT_EQ(run.geometry->height, kClientHeight);
  // No window manager runs, so the frame is the client area itself.
  const int left = (XvfbServer::kScreenWidth - kClientWidth) / 2;
  const int top = (XvfbServer::kScreenHeight - kClientHeight) / 2;
  EXPECT_NEAR(run.geometry->x, left, 1);
  EXPECT_NEAR(run.geometry->y, top, 1);
}

TEST_F(PadraoEndToEnd, HeaderRowsShowTheGradientBands) {
  const RunRecord& run = Recorded(padrao_);
  ASSERT_TRUE(HasWindow(run)) << run.screenshot;
  std::ostringstream wrong;
  for (int y = 0; y < kGradientRows; ++y) {
    for (int x : kSampleColumns) {
      const uint32_t expected = ExpectedGradientRow(y);
      if (run.pixels.at(x, y) != expected) {
        wrong << "\n  (" << x << ", " << y << ") is " << Hex(run.pixels.at(x, y)) << ", not "
              << Hex(expected);
      }
    }
  }
  EXPECT_EQ(wrong.str(), "") << "see " << run.screenshot;
}

TEST_F(PadraoEndToEnd, TitleStartsAt48PixelsFromTheLeftInTheHeader) {
  const RunRecord& run = Recorded(padrao_);
  ASSERT_TRUE(HasWindow(run)) << run.screenshot;
  // The leftmost column where a header row leaves its gradient colour; the title's bold glyphs
  // are the only thing drawn over the gradient.
  int firstInk = kClientWidth;
  int darkest = 3 * 255;
  for (int y = 0; y < kGradientRows; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      if (run.pixels.at(x, y) != ExpectedGradientRow(y)) {
        firstInk = std::min(firstInk, x);
        darkest = std::min(darkest, Brightness(run.pixels.at(x, y)));
      }
    }
  }
  EXPECT_GE(firstInk, 48) << "something drawn over the gradient left of the title; see "
                          << run.screenshot;
  EXPECT_LE(firstInk, 54) << "the title does not start 48 px from the left; see " << run.screenshot;
  EXPECT_LT(darkest, 3 * 128) << "the title is not dark text";
}

TEST_F(PadraoEndToEnd, EtchedLineLiesUnderTheHeader) {
  const RunRecord& run = Recorded(padrao_);
  ASSERT_TRUE(HasWindow(run)) << run.screenshot;
  const uint32_t client = run.pixels.at(kSampleColumns[0], kClientTop);
  for (int x : kSampleColumns) {
    SCOPED_TRACE("column " + std::to_string(x) + "; see " + run.screenshot);
    const uint32_t gradientEnd = run.pixels.at(x, kEtchedTop - 1);
    const uint32_t shadow = run.pixels.at(x, kEtchedTop);
    const uint32_t highlight = run.pixels.at(x, kEtchedTop + 1);
    EXPECT_NE(shadow, gradientEnd) << "row 39 continues the gradient";
    EXPECT_NE(highlight, gradientEnd) << "row 40 continues the gradient";
    EXPECT_LT(Brightness(shadow), Brightness(highlight))
        << "a shadow row " << Hex(shadow) << " over a highlight row " << Hex(highlight);
    EXPECT_LT(Brightness(shadow), Brightness(client))
        << "the shadow row " << Hex(shadow) << " is darker than the face " << Hex(client);
    EXPECT_NE(highlight, client) << "the highlight row is lost in the client area";
    EXPECT_EQ(shadow, run.pixels.at(kSampleColumns[0], kEtchedTop)) << "one line across";
    EXPECT_EQ(highlight, run.pixels.at(kSampleColumns[0], kEtchedTop + 1)) << "one line across";
  }
}

TEST_F(PadraoEndToEnd, ClientAreaIsEmptyAndTheStatusBarTakesTheBottom26Rows) {
  const RunRecord& run = Recorded(padrao_);
  ASSERT_TRUE(HasWindow(run)) << run.screenshot;
  const uint32_t face = run.pixels.at(0, kClientTop);
  int otherInClient = 0;
  for (int y = kClientTop; y < kStatusBarTop; ++y) {
    for (int x = 0; x < kClientWidth; ++x) otherInClient += run.pixels.at(x, y) != face;
  }
  EXPECT_EQ(otherInClient, 0) << "pixels of rows 41-271 that are not the client area's "
                              << Hex(face) << "; see " << run.screenshot;
  int otherInStatusBar = 0;
  for (int y = kStatusBarTop; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) otherInStatusBar += run.pixels.at(x, y) != face;
  }
  EXPECT_GT(otherInStatusBar, 0) << "nothing drawn in the bottom 26 rows; see " << run.screenshot;
}

TEST_F(PadraoEndToEnd, StatusBarShowsTheTitleTakenFromTheFileName) {
  const RunRecord& padrao = Recorded(padrao_);
  const RunRecord& renamed = Recorded(renamed_.at("MyTool.bin"));
  ASSERT_TRUE(HasWindow(padrao)) << padrao.screenshot;
  ASSERT_TRUE(HasWindow(renamed)) << renamed.screenshot;
  EXPECT_EQ(renamed.wmName, std::string("FMenu")) << "the caption is the form's, not the title";
  EXPECT_TRUE(RowsEqual(padrao.pixels, renamed.pixels, 0, kStatusBarTop))
      << "the name of the program changed more than the status bar; compare " << padrao.screenshot
      << " and " << renamed.screenshot;
  EXPECT_FALSE(RowsEqual(padrao.pixels, renamed.pixels, kStatusBarTop, kClientHeight))
      << "the status bar is the same under another program name; compare " << padrao.screenshot
      << " and " << renamed.screenshot;
}

// The title is the file name without directory and from its first dot on, every character
// after the first in lower case, and a link's own name: each pair must show one status bar.
TEST_F(PadraoEndToEnd, NamesThatMakeOneTitleShowTheSameStatusBar) {
  const std::pair<const char*, const char*> pairs[] = {
      {"MyTool.bin", "Mytool"}, {"mYtOOL.exe.old", "mytool"}, {"Menu.app", "Menu"}};
  std::vector<const RunRecord*> firsts;
  for (const auto& [one, other] : pairs) {
    SCOPED_TRACE(std::string(one) + " and " + other);
    const RunRecord& a = Recorded(renamed_.at(one));
    const RunRecord& b = Recorded(renamed_.at(other));
    ASSERT_TRUE(HasWindow(a)) << a.screenshot;
    ASSERT_TRUE(HasWindow(b)) << b.screenshot;
    EXPECT_TRUE(RowsEqual(a.pixels, b.pixels, kStatusBarTop, kClientHeight))
        << "compare " << a.screenshot << " and " << b.screenshot;
    firsts.push_back(&a);
  }
  // And the three titles ("Mytool", "mytool", "Menu") differ from one another.
  for (std::size_t i = 0; i < firsts.size(); ++i)
    for (std::size_t j = i + 1; j < firsts.size(); ++j)
      EXPECT_FALSE(RowsEqual(firsts[i]->pixels, firsts[j]->pixels, kStatusBarTop, kClientHeight))
          << "compare " << firsts[i]->screenshot << " and " << firsts[j]->screenshot;
}

TEST_F(PadraoEndToEnd, ClosingTheWindowEndsTheProgramWithCode0) {
  for (const RunRecord* run : AllRuns()) {
    const RunRecord& record = Recorded(run);
    if (!record.failure.empty()) continue;
    ASSERT_EQ(record.closeFailure, "");
    ASSERT_TRUE(record.exitAfterClose) << "still running 5 s after WM_DELETE_WINDOW";
    EXPECT_TRUE(record.exitAfterClose->exited) << record.exitAfterClose->describe();
    EXPECT_EQ(record.exitAfterClose->code, 0);
  }
}

TEST_F(PadraoEndToEnd, ANormalRunPrintsNothing) {
  for (const RunRecord* run : AllRuns()) {
    const RunRecord& record = Recorded(run);
    if (!record.failure.empty()) continue;
    EXPECT_EQ(record.output, "") << record.screenshot;
  }
}

// On a high-density screen Qt's scale factor applies once, on top of the form's own geometry: the
// window is twice the designed size in device pixels, and each header row shows twice.
TEST_F(PadraoEndToEnd, ScaleFactorAppliesOnceOnTopOfTheDesignedGeometry) {
  const RunRecord& run = Recorded(scaled_);
  ASSERT_TRUE(run.geometry);
  EXPECT_EQ(run.geometry->width, 2 * kClientWidth);
  EXPECT_EQ(run.geometry->height, 2 * kClientHeight);
  ASSERT_EQ(run.pixels.height, 2 * kClientHeight);
  for (int y = 0; y < kGradientRows; ++y) {
    EXPECT_EQ(Hex(run.pixels.at(20, 2 * y)), Hex(ExpectedGradientRow(y))) << "row " << 2 * y;
    EXPECT_EQ(Hex(run.pixels.at(20, 2 * y + 1)), Hex(ExpectedGradientRow(y)))
        << "row " << 2 * y + 1;
  }
}

}  // namespace
