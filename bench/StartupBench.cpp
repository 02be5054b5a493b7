// Whole-process start-up: the time from starting a program on a private X server until its window
// is mapped, for padrao and for a bare Qt window, measured in alternating rounds of one run so
// that both see the same machine. Prints the medians and their ratio.
//
//   startup_bench PADRAO BARE_WINDOW [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using Clock = std::chrono::steady_clock;

double MillisecondsToWindow(XConnection& x, const std::string& display,
                            const std::string& program) {
  const auto start = Clock::now();
  auto process = StartOnDisplay(display, program);
  // Polled every 0.5 ms: the harness's own wait polls too coarsely for a timing.
  std::optional<WindowId> window;
  while (!window && process->running() && Clock::now() - start < std::chrono::seconds(10)) {
    if (const auto windows = x.mappedTopLevelWindows(); !windows.empty())
      window = windows.front();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!window) throw std::runtime_error(program + " showed no window");
  CloseAsUser(x, *window, *process, milliseconds(5000));
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PADRAO BARE_WINDOW [ROUNDS]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
  try {
    XvfbServer server;
    XConnection x(server.display());
    std::vector<double> padrao, bare;
    MillisecondsToWindow(x, server.display(), argv[1]);  // warm the file cache once
    for (int i = 0; i < rounds; ++i) {
      bare.push_back(MillisecondsToWindow(x, server.display(), argv[2]));
      padrao.push_back(MillisecondsToWindow(x, server.display(), argv[1]));
    }
    std::printf("start-up to mapped window, median of %d: bare Qt window %.1f ms, padrao %.1f ms\n",
                rounds, Median(bare), Median(padrao));
    std::printf("padrao/bare = %.2fx\n", Median(padrao) / Median(bare));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
