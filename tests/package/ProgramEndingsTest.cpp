// Every way a program built on the installed library can end, as the outside project's meu_fim
// shows them: after Run, after ShowModal from main, returning from main with forms never shown,
// exit() from a handler and an exception escaping main. Each must end with its own exit code,
// never by a signal, both on an X server (keys pressed and windows closed as a user does) and
// offscreen (where the program presses its own keys).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;

constexpr milliseconds kWindowTimeout(10000);
constexpr milliseconds kExitTimeout(10000);
constexpr KeySymbol kF2 = 0xffbf;
constexpr KeySymbol kEscape = 0xff1b;
const std::string kProgram = OUTSIDE_BINARY_DIR "/meu_fim";
const std::string kThrownMessage = "meu_fim: no connection to the database\n";

// What happens to the program's first window: a key, a close as a user does, or nothing (the
// program ends on its own).
enum class Act { None, F2, Esc, Close };

struct Ending {
  const char* mode;
  Act act;
  int code;
  std::string stderrHas;  // empty: nothing is asked of standard error
};

std::string Describe(const Ending& e) {
  const char* acts[] = {"nothing", "F2", "Esc", "close"};
  return std::string(e.mode) + " / " + acts[int(e.act)];
}

void PrintTo(const Ending& e, std::ostream* out) { *out << Describe(e); }

const std::vector<Ending> kEndings = {
    {"run", Act::Close, 0, {}},
    {"modal", Act::F2, 0, {}},
    {"modal", Act::Esc, 1, {}},
    {"modal", Act::Close, 1, {}},
    {"unshown", Act::None, 3, {}},
    {"exit-handler", Act::F2, 4, {}},
    // The error box, on a display; closing it ends the program.
    {"throw", Act::Close, 1, kThrownMessage},
};

// Each test runs in a process of its own, and ctest runs several at once.
std::string OutputFile(const std::string& name) {
  return testing::TempDir() + name + "-" + std::to_string(getpid()) + ".txt";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramEndings : public testing::TestWithParam<Ending> {
 protected:
  // exit() from a handler leaves Qt as it stands, on purpose. What Qt then holds includes the
  // font patterns of fontconfig, whose parts are linked by offsets that LeakSanitizer cannot
  // follow, so under the sanitizers memory still held would be reported as lost: the leak check
  // is off for that ending alone (the other sanitizers stay on).
  void AddSanitizerSetting(EnvironmentChanges& environment) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (std::string(GetParam().mode) != "exit-handler" || !asan) return;
    environment["ASAN_OPTIONS"] = std::string(asan) + ":detect_leaks=0";
  }

  std::string output_ = OutputFile("meu_fim-output");

  void Check(const std::optional<ExitStatus>& status) {
    const Ending& e = GetParam();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited) << status->describe() << "\n" << ReadAll(output_);
    EXPECT_EQ(status->code, e.code) << ReadAll(output_);
    if (!e.stderrHas.empty()) {
      EXPECT_NE(ReadAll(output_).find(e.stderrHas), std::string::npos) << ReadAll(output_);
    }
  }
};

TEST_P(ProgramEndings, OnAnXServer) {
  const Ending& e = GetParam();
  XvfbServer server;
  XConnection x(server.display());
  // As on a machine where no locale is set: the titles must come out right all the same.
  EnvironmentChanges environment = {{"LANG", std::nullopt},
                                    {"LC_ALL", std::nullopt},
                                    {"LC_CTYPE", std::nullopt},
                                    {"LANGUAGE", std::nullopt}};
  AddSanitizerSetting(environment);
  auto process = StartOnDisplay(server.display(), kProgram, {e.mode}, output_, environment);
  if (e.act == Act::None) return Check(process->waitForExit(kExitTimeout));

  const auto window = WaitForMappedWindow(x, *process, kWindowTimeout);
  ASSERT_TRUE(window) << "no window; " << ReadAll(output_);
  // The error box is captioned with the program's title, the dialog with its caption.
  const std::string title = std::string(e.mode) == "throw" ? "meu_fim" : "Meu diálogo";
  EXPECT_EQ(x.wmName(*window), title) << "WM_NAME";
  EXPECT_EQ(x.netWmName(*window), title) << "_NET_WM_NAME";
  ASSERT_TRUE(WaitUntilPainted(x, *window, kWindowTimeout));
  if (e.act == Act::Close) return Check(CloseAsUser(x, *window, *process, kExitTimeout));
  ASSERT_TRUE(x.focus(*window));
  ASSERT_TRUE(x.pressKey(*window, e.act == Act::F2 ? kF2 : kEscape));
  Check(process->waitForExit(kExitTimeout));
}

TEST_P(ProgramEndings, Offscreen) {
  const Ending& e = GetParam();
  const char* press[] = {"", "F2", "Esc", "close"};
  std::vector<std::string> args = {e.mode};
  // Offscreen there is no error box to close: the message goes to standard error alone.
  if (e.act != Act::None && std::string(e.mode) != "throw") args.push_back(press[int(e.act)]);
  ChildOptions options;
  options.outputFile = output_;
  options.environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", std::nullopt}};
  AddSanitizerSetting(options.environment);
  ChildProcess process(kProgram, args, options);
  Check(process.waitForExit(kExitTimeout));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ProgramEndings, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& info) {
                           std::string name = Describe(info.param);
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// With no window system to reach, a program on the library says so in one line and ends with
// status 1, instead of aborting with advice to reinstall.
struct NoDisplay {
  const char* name;
  EnvironmentChanges environment;
  std::string where;  // what the line says of the environment
};

void PrintTo(const NoDisplay& n, std::ostream* out) { *out << n.name; }

class ProgramsWithoutADisplay : public testing::TestWithParam<NoDisplay> {};

TEST_P(ProgramsWithoutADisplay, SayWhyInOneLineAndEndWith1) {
  const std::string output = OutputFile("no-display-output");
  const std::vector<std::pair<std::string, std::string>> programs = {
      {INSTALL_PREFIX "/bin/padrao", "padrao"}, {kProgram, "meu_fim"}};
  for (const auto& [program, title] : programs) {
    SCOPED_TRACE(program);
    ChildOptions options;
    options.outputFile = output;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt}};
    for (const auto& [name, value] : GetParam().environment) options.environment[name] = value;
    ChildProcess process(program, {"run"}, options);
    const auto status = process.waitForExit(kExitTimeout);
    ASSERT_TRUE(status) << "still running";
    const std::string said = ReadAll(output);
    EXPECT_TRUE(status->exited) << status->describe() << "\n" << said;
    EXPECT_EQ(status->code, 1);
    const std::string expected =
        title + ": cannot connect to a display (" + GetParam().where + "): ";
    EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ProgramsWithoutADisplay,
    testing::Values(
        // A display named where no server listens (the tests' servers start at :1xx).
        NoDisplay{"DisplayThatDoesNotAnswer", {{"DISPLAY", ":98"}}, "DISPLAY=:98"},
        NoDisplay{"NoDisplayNamed", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        NoDisplay{"PlatformThatCannotStart",
                  {{"QT_QPA_PLATFORM", "nosuchplatform"}, {"DISPLAY", ":98"}},
                  "QT_QPA_PLATFORM=nosuchplatform, DISPLAY=:98"}),
    [](const testing::TestParamInfo<NoDisplay>& info) { return info.param.name; });

}  // namespace
