#include "tools/x11/ProgramWindow.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace x11harness {

namespace {
using Clock = std::chrono::steady_clock;
constexpr milliseconds kPollInterval(20);
}  // namespace

namespace {

// Qt wants a private runtime folder and complains without one; a root shell without a desktop
// session has none, so the harness makes one for the programs it starts.
std::string RuntimeDir() {
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR")) return dir;
  static const std::string made = [] {
    char dir[] = "/tmp/xwin-runtime-XXXXXX";
    return std::string(mkdtemp(dir) ? dir : "");
  }();
  return made;
}

}  // namespace

std::unique_ptr<ChildProcess> StartOnDisplay(const std::string& display, const std::string& program,
                                             const std::vector<std::string>& args,
                                             const std::string& outputFile,
                                             const EnvironmentChanges& environment) {
  ChildOptions options;
  options.outputFile = outputFile;
  options.environment = {
      {"DISPLAY", display},
      {"QT_QPA_PLATFORM", "xcb"},
      {"WAYLAND_DISPLAY", std::nullopt},
      // A desktop's style or scaling settings would change what the window looks like.
      {"QT_STYLE_OVERRIDE", std::nullopt},
      {"QT_SCALE_FACTOR", std::nullopt},
      {"QT_SCREEN_SCALE_FACTORS", std::nullopt},
      {"QT_AUTO_SCREEN_SCALE_FACTOR", std::nullopt},
      {"QT_ENABLE_HIGHDPI_SCALING", std::nullopt},
      // The same character set whoever runs the tests: a title is text, and how a program
      // without a locale writes it is tested on purpose, not by accident of the shell.
      {"LANG", "C.UTF-8"},
      {"LC_ALL", std::nullopt},
      {"LC_CTYPE", std::nullopt},
      {"LANGUAGE", std::nullopt},
  };
  if (const std::string runtime = RuntimeDir(); !runtime.empty())
    options.environment["XDG_RUNTIME_DIR"] = runtime;
  for (const auto& [name, value] : environment) options.environment[name] = value;
  return std::make_unique<ChildProcess>(program, args, options);
}

std::optional<WindowId> WaitForMappedWindow(XConnection& x, ChildProcess& process,
                                            milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto windows = x.mappedTopLevelWindows();
    if (!windows.empty()) return windows.front();
    if (!process.running() || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<WindowId> WaitForManagedWindow(XConnection& x, ChildProcess& process,
                                             milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    for (WindowId topLevel : x.mappedTopLevelWindows())
      if (const auto managed = x.managedWindowIn(topLevel); managed && x.viewable(*managed))
        return managed;
    if (!process.running() || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<RgbImage> WaitUntilPainted(XConnection& x, WindowId window, milliseconds timeout,
                                         milliseconds interval) {
  const auto deadline = Clock::now() + timeout;
  std::optional<RgbImage> previous = x.grab(window);
  while (previous && Clock::now() < deadline) {
    std::this_thread::sleep_for(interval);
    std::optional<RgbImage> current = x.grab(window);
    if (current && *current == *previous) return current;
    previous = std::move(current);
  }
  return std::nullopt;
}

std::optional<ExitStatus> CloseAsUser(XConnection& x, WindowId window, ChildProcess& process,
                                      milliseconds timeout) {
  if (!x.requestClose(window)) {
    throw std::runtime_error("the window does not accept WM_DELETE_WINDOW");
  }
  return process.waitForExit(timeout);
}

}  // namespace x11harness
