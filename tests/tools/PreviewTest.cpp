// formview --preview as a person uses it: started on an X server of the test's own over a copy
// of a shipped definition, which the test then edits on disk as editors save, in place and by
// rename. The test sees what the person sees: the window's title and pixels, and the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/x11/PngFile.h"
#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

// Every change the preview follows is waited for this long at most, by polling.
constexpr milliseconds kChangeTimeout(30000);
constexpr milliseconds kPoll(50);
constexpr milliseconds kSettle(150);
// The problem bar's background: pale pink, which no part of the menu form is painted in.
constexpr uint32_t kBarColour = Rgb(255, 228, 225);
// A bar holding its heading and one problem covers at least this many rows of the form.
constexpr int kBarRowsAtLeast = 20;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written where the file is: the same inode, as an editor that saves in place writes it.
void WriteInPlace(const fs::path& path, const std::string& text) {
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  {
    std::ofstream out(path, std::ios::trunc);
    out << text;
  }
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  ASSERT_EQ(before.st_ino, after.st_ino);
}

// Written beside the file and renamed over it, as editors that save safely do: a new inode.
void ReplaceByRename(const fs::path& path, const std::string& text) {
  const fs::path next = path.string() + ".new";
  {
    std::ofstream out(next, std::ios::trunc);
    out << text;
  }
  ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
}

std::string MenuDefinition(const std::string& caption, const std::string& extra = "") {
  return "inherited FMenu: TFMenu\n  Caption = '" + caption + "'\n" + extra + "end\n";
}

int CountPixels(const RgbImage& image, uint32_t colour) {
  int count = 0;
  for (uint32_t p : image.pixels) count += p == colour;
  return count;
}

// What the preview shows at one moment.
struct Shown {
  WindowId window = 0;
  std::string title;
  RgbImage pixels;
};

// Polls the windows on screen until one shows what `wanted` accepts, painted; nothing when the
// program ends first or kChangeTimeout passes. `last` receives what was seen last, for the message.
std::optional<Shown> WaitFor(XConnection& x, ChildProcess& process,
                             const std::function<bool(const Shown&)>& wanted, Shown& last) {
  const auto deadline = std::chrono::steady_clock::now() + kChangeTimeout;
  while (std::chrono::steady_clock::now() < deadline && process.running()) {
    for (WindowId window : x.mappedTopLevelWindows()) {
      Shown now{window, x.wmName(window).value_or(""), {}};
      if (auto image = x.grab(window)) now.pixels = std::move(*image);
      last = now;
      if (!wanted(now)) continue;
      // A window just mapped may show what lay under it until it paints: what it shows counts
      // once it holds still.
      std::this_thread::sleep_for(kSettle);
      if (x.grab(window) == std::optional<RgbImage>(now.pixels)) return now;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return std::nullopt;
}

bool TitleStarts(const Shown& s, const std::string& caption) {
  return s.title.rfind(caption + " - FMenu.form (preview)", 0) == 0;
}
bool HasProblems(const Shown& s) { return s.title.find("problem") != std::string::npos; }
int BarPixels(const Shown& s) { return CountPixels(s.pixels, kBarColour); }
bool BarShown(const Shown& s) { return BarPixels(s) >= kBarRowsAtLeast * s.pixels.width; }

// Runs formview --preview on a copy of the shipped menu definition in a folder of its own.
class Preview : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/preview-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    file_ = folder_ / "FMenu.form";
    fs::copy_file(fs::path(PADRAO_SOURCE_DIR) / "app/FMenu.form", file_);
    output_ = folder_ / "terminal.txt";
    server_ = std::make_unique<XvfbServer>();
    x_ = std::make_unique<XConnection>(server_->display());
  }
  void TearDown() override {
    if (process_ && process_->running()) process_->signal(SIGTERM);
    if (process_) process_->waitForExit(milliseconds(5000));
    if (!folder_.empty()) {
      std::error_code ignored;
      fs::remove_all(folder_, ignored);
    }
  }
  void Start() { StartIn({FORMVIEW_PATH, "--preview"}); }
  // Started in the file's folder and given its name as a person types it: messages name the
  // file so.
  void StartIn(std::vector<std::string> command) {
    command.insert(command.begin(), {"-c", "cd \"$0\" && exec \"$@\"", folder_.string()});
    command.push_back("FMenu.form");
    process_ = StartOnDisplay(server_->display(), "/bin/sh", command, output_.string());
  }
  std::optional<Shown> Await(const std::string& what,
                             const std::function<bool(const Shown&)>& wanted) {
    Shown last;
    auto shown = WaitFor(*x_, *process_, wanted, last);
    if (!shown) {
      ADD_FAILURE() << "waited in vain for " << what << "; last seen: \"" << last.title << "\" ("
                    << BarPixels(last) << " bar pixels), "
                    << (process_->running() ? "running" : process_->exitStatus()->describe())
                    << "; terminal:\n"
                    << ReadAll(output_);
      if (!last.pixels.empty()) SavePng(last.pixels, (folder_ / "last.png").string());
    }
    return shown;
  }

  fs::path folder_, file_, output_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XConnection> x_;
  std::unique_ptr<ChildProcess> process_;
};

TEST_F(Preview, FollowsSavesInPlaceAndByRenameAndKeepsTheLastGoodFormThroughErrors) {
  Start();
  const auto first = Await("the shipped menu form", [](const Shown& s) {
    return TitleStarts(s, "FMenu") && !HasProblems(s) && !s.pixels.empty() && BarPixels(s) == 0;
  });
  ASSERT_TRUE(first);

  WriteInPlace(file_, MenuDefinition("Menu editado"));
  const auto edited = Await("the caption written in place", [](const Shown& s) {
    return TitleStarts(s, "Menu editado") && !HasProblems(s) && BarPixels(s) == 0;
  });
  ASSERT_TRUE(edited);

  // The first unknown property is at line 3, column 3.
  ReplaceByRename(file_, MenuDefinition("Menu quebrado", "  Colr = clRed\n  Widht = 3\n"));
  const auto broken = Await("the problems of the broken save", [](const Shown& s) {
    return TitleStarts(s, "Menu editado") && HasProblems(s) && BarShown(s);
  });
  ASSERT_TRUE(broken);
  EXPECT_NE(broken->title.find("2 problems"), std::string::npos) << broken->title;
  const std::string terminal = ReadAll(output_);
  EXPECT_NE(terminal.find("FMenu.form:3:3: unknown property TFMenu.Colr (did you mean Color?)\n"),
            std::string::npos)
      << terminal;
  EXPECT_NE(terminal.find("FMenu.form:4:3: unknown property TFMenu.Widht"), std::string::npos)
      << terminal;
  // The last good form is still there above the bar: its top rows as they were.
  ASSERT_EQ(broken->pixels.width, edited->pixels.width);
  for (int y = 0; y < 40; ++y)
    for (int xPos = 0; xPos < edited->pixels.width; ++xPos)
      ASSERT_EQ(broken->pixels.at(xPos, y), edited->pixels.at(xPos, y)) << xPos << "," << y;

  ReplaceByRename(file_, MenuDefinition("Menu de volta"));
  const auto fixed = Await("the form built again", [](const Shown& s) {
    return TitleStarts(s, "Menu de volta") && !HasProblems(s) && !s.pixels.empty() &&
           BarPixels(s) == 0;
  });
  ASSERT_TRUE(fixed);
  EXPECT_NE(ReadAll(output_).find("formview: FMenu.form builds again\n"), std::string::npos);

  // Gone for a while, as some editors leave it between removing and writing it anew: the
  // folder says when it is back.
  fs::remove(file_);
  ASSERT_TRUE(Await("the file missing", [](const Shown& s) {
    return TitleStarts(s, "Menu de volta") && HasProblems(s) && BarShown(s);
  }));
  EXPECT_NE(ReadAll(output_).find("FMenu.form: No such file or directory\n"), std::string::npos);
  std::ofstream(file_) << MenuDefinition("Menu novo");
  ASSERT_TRUE(Await("the file written anew",
                    [](const Shown& s) { return TitleStarts(s, "Menu novo") && !HasProblems(s); }));

  // The file the watch lost is followed again: a save in place still shows.
  WriteInPlace(file_, MenuDefinition("Menu final"));
  const auto last = Await("a save in place after the renames", [](const Shown& s) {
    return TitleStarts(s, "Menu final") && !HasProblems(s);
  });
  ASSERT_TRUE(last);

  const auto ended = CloseAsUser(*x_, last->window, *process_, milliseconds(10000));
  ASSERT_TRUE(ended) << "the preview still runs after its window was closed";
  EXPECT_TRUE(ended->exited && ended->code == 0) << ended->describe();
}

TEST_F(Preview, AFileBrokenAtTheStartIsShownUntilItBuilds) {
  WriteInPlace(file_, MenuDefinition("Menu", "  Colr = clRed\n"));
  Start();
  const auto waiting = Await("the problems of the file as it starts", [](const Shown& s) {
    return s.title == "FMenu.form (preview) - 1 problem" && BarShown(s);
  });
  ASSERT_TRUE(waiting);
  EXPECT_NE(ReadAll(output_).find("FMenu.form:3:3: unknown property TFMenu.Colr"),
            std::string::npos);

  WriteInPlace(file_, MenuDefinition("Menu pronto"));
  const auto built = Await("the form once the file builds", [](const Shown& s) {
    return TitleStarts(s, "Menu pronto") && !HasProblems(s) && !s.pixels.empty() &&
           BarPixels(s) == 0;
  });
  ASSERT_TRUE(built);
  // Only the form's window is left.
  EXPECT_EQ(x_->mappedTopLevelWindows().size(), 1u);

  const auto ended = CloseAsUser(*x_, built->window, *process_, milliseconds(10000));
  ASSERT_TRUE(ended) << "the preview still runs after its window was closed";
  EXPECT_TRUE(ended->exited && ended->code == 0) << ended->describe();
}

// What padrao_embed_forms builds for a target: the same preview over the target's own classes.
TEST_F(Preview, ATargetsOwnPreviewShowsItsClassesAndFollowsSaves) {
  StartIn({APP_FORMS_PREVIEW_PATH});
  ASSERT_TRUE(Await("the shipped menu form", [](const Shown& s) {
    return TitleStarts(s, "FMenu") && !HasProblems(s) && BarPixels(s) == 0;
  }));
  ReplaceByRename(file_, MenuDefinition("Menu editado", "  Colr = clRed\n"));
  ASSERT_TRUE(Await("the problems of the broken save", [](const Shown& s) {
    return TitleStarts(s, "FMenu") && HasProblems(s) && BarShown(s);
  }));
  EXPECT_NE(ReadAll(output_).find("FMenu.form:3:3: unknown property TFMenu.Colr"),
            std::string::npos);
  WriteInPlace(file_, MenuDefinition("Menu editado"));
  const auto edited = Await("the caption written in place", [](const Shown& s) {
    return TitleStarts(s, "Menu editado") && !HasProblems(s) && BarPixels(s) == 0;
  });
  ASSERT_TRUE(edited);
  const auto ended = CloseAsUser(*x_, edited->window, *process_, milliseconds(10000));
  ASSERT_TRUE(ended) << "the preview still runs after its window was closed";
  EXPECT_TRUE(ended->exited && ended->code == 0) << ended->describe();
}

}  // namespace
