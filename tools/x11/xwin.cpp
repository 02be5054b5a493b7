// xwin: runs a windowed program where there may be no screen, for scripts.
//
//   xwin screenshot-and-close --program PATH --png FILE [--xvfb] [--timeout SECONDS] [-- ARGS]
//     Starts the program (inside a private Xvfb with --xvfb or when DISPLAY is unset), waits for
//     its window and its first paint, saves the window to FILE and prints FILE, closes the
//     window as a user does and prints how the program ended. Exits with the program's exit
//     code, or 2 with a message when the harness could not do its part (no window in time, the
//     window did not accept the close request, the program did not end after it).
//
//   xwin list
//     Lists the mapped top-level windows on DISPLAY: id, geometry and titles.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/x11/PngFile.h"
#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;

constexpr int kHarnessFailure = 2;
constexpr milliseconds kPaintTimeout(5000);
constexpr milliseconds kExitTimeout(10000);

struct ScreenshotRequest {
  std::string program;
  std::vector<std::string> args;
  std::string png;
  bool ownServer = false;
  milliseconds windowTimeout{10000};
};

int Usage() {
  std::cerr << "usage: xwin screenshot-and-close --program PATH --png FILE [--xvfb]"
               " [--timeout SECONDS] [-- ARGS...]\n"
               "       xwin list\n";
  return kHarnessFailure;
}

std::optional<ScreenshotRequest> ParseScreenshotRequest(int argc, char** argv) {
  ScreenshotRequest request;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--program" && hasValue) {
      request.program = argv[++i];
    } else if (arg == "--png" && hasValue) {
      request.png = argv[++i];
    } else if (arg == "--timeout" && hasValue) {
      request.windowTimeout = milliseconds(static_cast<long>(std::atof(argv[++i]) * 1000));
    } else if (arg == "--xvfb") {
      request.ownServer = true;
    } else if (arg == "--") {
      request.args.assign(argv + i + 1, argv + argc);
      break;
    } else {
      std::cerr << "xwin: unexpected argument " << arg << "\n";
      return std::nullopt;
    }
  }
  if (request.program.empty() || request.png.empty() || request.windowTimeout.count() <= 0) {
    return std::nullopt;
  }
  return request;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string DisplayFromEnvironment() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr ? display : "";
}

int ScreenshotAndClose(const ScreenshotRequest& request) {
  const std::string name = BaseName(request.program);
  std::unique_ptr<XvfbServer> server;
  std::string display = DisplayFromEnvironment();
  if (request.ownServer || display.empty()) {
    server = std::make_unique<XvfbServer>();
    display = server->display();
  }
  XConnection x(display);
  auto process = StartOnDisplay(display, request.program, request.args);

  const auto window = WaitForMappedWindow(x, *process, request.windowTimeout);
  if (!window) {
    if (const auto& status = process->exitStatus()) {
      std::cerr << "xwin: " << name << " " << status->describe() << " without showing a window\n";
    } else {
      std::cerr << "xwin: no window from " << name << " within "
                << request.windowTimeout.count() / 1000.0 << " s\n";
    }
    return kHarnessFailure;
  }

  std::optional<RgbImage> image = WaitUntilPainted(x, *window, kPaintTimeout);
  if (!image) {
    std::cerr << "xwin: the window kept changing; saving it as it is now\n";
    image = x.grab(*window);
  }
  if (!image || !SavePng(*image, request.png)) {
    std::cerr << "xwin: cannot save the window to " << request.png << "\n";
    return kHarnessFailure;
  }
  std::cout << request.png << std::endl;

  const auto status = CloseAsUser(x, *window, *process, kExitTimeout);
  if (!status) {
    std::cerr << "xwin: " << name << " still runs " << kExitTimeout.count() / 1000
              << " s after its window was closed\n";
    return kHarnessFailure;
  }
  std::cout << name << " " << status->describe() << std::endl;
  return status->shellCode();
}

int List() {
  const std::string display = DisplayFromEnvironment();
  if (display.empty()) {
    std::cerr << "xwin: DISPLAY is not set\n";
    return kHarnessFailure;
  }
  XConnection x(display);
  for (WindowId window : x.mappedTopLevelWindows()) {
    const auto g = x.geometry(window);
    std::printf("0x%lx %dx%d+%d+%d \"%s\" \"%s\"\n", window, g ? g->width : 0, g ? g->height : 0,
                g ? g->x : 0, g ? g->y : 0, x.wmName(window).value_or("").c_str(),
                x.netWmName(window).value_or("").c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "screenshot-and-close") {
      const auto request = ParseScreenshotRequest(argc, argv);
      return request ? ScreenshotAndClose(*request) : Usage();
    }
    if (command == "list" && argc == 2) return List();
  } catch (const std::exception& e) {
    std::cerr << "xwin: " << e.what() << "\n";
    return kHarnessFailure;
  }
  return Usage();
}
