// Start-up to the first painted window, and the exit after it, for padrao beside the same window
// built with bare Qt Widgets (Qt's defaults, and tuned with the library's two start-up choices)
// and with raw Xlib, in three settings a user meets. One observer
// measures every program the same way: it starts the command on a private Xvfb with nothing added
// to its command line or environment but the setting's own variables, finds its top-level
// window and polls one pixel of the header (row 19, left of the title) until it shows the
// gradient's colour: that instant is the first painted frame. Then it closes the window as a
// user does and times the exit. The programs run alternately, round after round, each round
// starting one program later than the last, so no program always runs first (after an idle
// gap) or always follows the same one; each ratio is the median of the ratios within a round.
//
//   startup_bench PADRAO BARE_WINDOW TUNED_WINDOW XLIB_WINDOW [ROUNDS [SETTINGS]]
// SETTINGS picks some of headless,desktop,gnome (all by default); the summary names only those.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "forms/Gradiente.h"
#include "platform/graphics/Canvas.h"
#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using Clock = std::chrono::steady_clock;

constexpr int kProbeX = 24;  // inside the 48 pixels left of the title
constexpr int kProbeY = 19;
constexpr int kWarmUpRounds = 3;

// The colour the library paints at the probe: the real gradient code, not a copy of it.
uint32_t ExpectedProbeColour() {
  TBitmap bitmap(442, 39);
  TCanvas canvas(bitmap);
  DesenharGradiente(canvas, 442, 39, TColor(0x00FFFFFF), TColor(0x00479AED), dgCimaParaBaixo);
  const TColor c = bitmap.Pixel(kProbeX, kProbeY);
  return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

struct Run {
  double firstFrameMs = 0;
  double exitMs = 0;
  double peakResidentMib = 0;
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Run Observe(XConnection& x, const std::string& program, const EnvironmentChanges& environment,
            uint32_t expected) {
  ChildOptions options;
  options.environment = environment;
  options.outputFile = "/dev/null";
  const auto start = Clock::now();
  ChildProcess process(program, {}, options);
  std::optional<WindowId> window;
  bool painted = false;
  while (!painted && process.running() && Clock::now() - start < std::chrono::seconds(10)) {
    if (!window) {
      if (const auto windows = x.mappedTopLevelWindows(); !windows.empty())
        window = windows.front();
    }
    if (window) painted = x.pixel(*window, kProbeX, kProbeY) == expected;
    if (!painted) std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  Run run;
  run.firstFrameMs = MsSince(start);
  if (!painted) throw std::runtime_error(program + " painted no header within 10 s");
  const auto closing = Clock::now();
  const auto status = CloseAsUser(x, *window, process, std::chrono::milliseconds(5000));
  run.exitMs = MsSince(closing);
  if (!status || !status->exited || status->code != 0)
    throw std::runtime_error(program + " did not end cleanly when its window was closed");
  run.peakResidentMib = double(status->peakResidentKib) / 1024.0;
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A private session bus with the screen-reader bus started on it, as a desktop session has.
class SessionBus {
 public:
  SessionBus(const std::string& display, const std::string& runtimeDir) {
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ChildOptions options;
    options.inheritedDescriptors = {pipe[1]};
    options.outputFile = "/dev/null";
    options.environment = {{"DISPLAY", display}, {"XDG_RUNTIME_DIR", runtimeDir}};
    daemon_ = std::make_unique<ChildProcess>(
        "dbus-daemon",
        std::vector<std::string>{"--session", "--nofork", "--nopidfile",
                                 "--print-address=" + std::to_string(pipe[1])},
        options);
    close(pipe[1]);
    char buffer[512];
    ssize_t got = 0;
    std::string line;
    while (line.find('\n') == std::string::npos && (got = read(pipe[0], buffer, sizeof buffer)) > 0)
      line.append(buffer, std::size_t(got));
    close(pipe[0]);
    if (line.find('\n') == std::string::npos)
      throw std::runtime_error("dbus-daemon gave no address");
    address_ = line.substr(0, line.find('\n'));

    // Asking for the screen-reader bus's address starts it (at-spi-bus-launcher).
    options.inheritedDescriptors.clear();
    options.environment["DBUS_SESSION_BUS_ADDRESS"] = address_;
    ChildProcess ask("dbus-send",
                     {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                      "org.a11y.Bus.GetAddress"},
                     options);
    const auto status = ask.waitForExit(std::chrono::milliseconds(10000));
    if (!status || !status->exited || status->code != 0)
      throw std::runtime_error("the screen-reader bus did not start (is at-spi2-core installed?)");
  }
  ~SessionBus() {
    // Ended gently, so the screen-reader bus it started sees it go and ends too.
    daemon_->signal(SIGTERM);
    daemon_->waitForExit(std::chrono::milliseconds(3000));
  }
  const std::string& address() const { return address_; }

 private:
  std::unique_ptr<ChildProcess> daemon_;
  std::string address_;
};

struct Program {
  std::string label;
  std::string path;
  std::vector<Run> runs;
};

// The programs' places in the list main() makes.
enum ProgramIndex { kPadrao, kBare, kTuned, kXlib };

struct SettingResult {
  double padraoVsBare = 0;  // median of the ratios within a round
  double padraoVsTuned = 0;
  double padraoVsXlib = 0;
  double rssVsBare = 0;
  double rssVsTuned = 0;
};

SettingResult Measure(const std::string& setting, XConnection& x,
                      const EnvironmentChanges& environment, std::vector<Program> programs,
                      int rounds, uint32_t expected) {
  const int count = int(programs.size());
  for (int round = -kWarmUpRounds; round < rounds; ++round) {
    const int first = (round + kWarmUpRounds) % count;
    for (int k = 0; k < count; ++k) {
      Program& p = programs[std::size_t((first + k) % count)];
      Run run = Observe(x, p.path, environment, expected);
      if (round >= 0) p.runs.push_back(run);
    }
  }
  std::printf("\n%s setting, %d rounds (after %d warm-up rounds):\n", setting.c_str(), rounds,
              kWarmUpRounds);
  std::printf("  %-12s %16s %10s %16s\n", "program", "first frame ms", "exit ms", "peak RSS MiB");
  for (const Program& p : programs) {
    std::vector<double> frame, exit, rss;
    for (const Run& r : p.runs) {
      frame.push_back(r.firstFrameMs);
      exit.push_back(r.exitMs);
      rss.push_back(r.peakResidentMib);
    }
    std::printf("  %-12s %16.1f %10.1f %16.1f\n", p.label.c_str(), Median(frame), Median(exit),
                Median(rss));
  }
  auto ratios = [&](std::size_t a, std::size_t b, auto field) {
    std::vector<double> r;
    for (int i = 0; i < rounds; ++i)
      r.push_back(field(programs[a].runs[i]) / field(programs[b].runs[i]));
    return Median(r);
  };
  auto frame = [](const Run& r) { return r.firstFrameMs; };
  auto exit = [](const Run& r) { return r.exitMs; };
  auto rss = [](const Run& r) { return r.peakResidentMib; };
  SettingResult result{ratios(kPadrao, kBare, frame), ratios(kPadrao, kTuned, frame),
                       ratios(kPadrao, kXlib, frame), ratios(kPadrao, kBare, rss),
                       ratios(kPadrao, kTuned, rss)};
  std::printf("  padrao/bare first frame %.3f, exit %.3f, peak RSS %.3f\n", result.padraoVsBare,
              ratios(kPadrao, kBare, exit), result.rssVsBare);
  std::printf("  padrao/tuned first frame %.3f, exit %.3f, peak RSS %.3f\n", result.padraoVsTuned,
              ratios(kPadrao, kTuned, exit), result.rssVsTuned);
  std::printf("  tuned/bare first frame %.3f; padrao/xlib first frame %.2f\n",
              ratios(kTuned, kBare, frame), result.padraoVsXlib);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: %s PADRAO BARE_WINDOW TUNED_WINDOW XLIB_WINDOW [ROUNDS [SETTINGS]]\n",
                 argv[0]);
    return 2;
  }
  const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 31;
  const std::string settings = argc > 6 ? argv[6] : "headless,desktop,gnome";
  auto wanted = [&](const std::string& name) {
    return ("," + settings + ",").find("," + name + ",") != std::string::npos;
  };
  const std::vector<Program> programs = {{"padrao", argv[1], {}},
                                         {"bare Qt", argv[2], {}},
                                         {"tuned Qt", argv[3], {}},
                                         {"raw Xlib", argv[4], {}}};
  try {
    const uint32_t expected = ExpectedProbeColour();
    // -noreset (XvfbServer's default) and one idle client held for the whole run: a server that
    // resets when its last client leaves makes the next start wait for the reset.
    XvfbServer server;
    XConnection x(server.display());

    // Headless, as in CI: no session bus, no desktop.
    const EnvironmentChanges headless = {{"DISPLAY", server.display()},
                                         {"WAYLAND_DISPLAY", std::nullopt},
                                         {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                         {"XDG_CURRENT_DESKTOP", std::nullopt},
                                         {"DESKTOP_SESSION", std::nullopt}};
    std::optional<SettingResult> h, d, g;
    if (wanted("headless")) h = Measure("headless", x, headless, programs, rounds, expected);

    // A desktop: its own runtime folder and a session bus with the screen-reader bus.
    char runtimeTemplate[] = "/tmp/padrao-bench-runtime-XXXXXX";
    if (!mkdtemp(runtimeTemplate)) throw std::runtime_error("cannot make a runtime folder");
    const std::string runtimeDir = runtimeTemplate;
    if (wanted("desktop") || wanted("gnome")) {
      SessionBus bus(server.display(), runtimeDir);
      EnvironmentChanges desktop = headless;
      desktop["DBUS_SESSION_BUS_ADDRESS"] = bus.address();
      desktop["XDG_RUNTIME_DIR"] = runtimeDir;
      if (wanted("desktop")) d = Measure("desktop", x, desktop, programs, rounds, expected);

      EnvironmentChanges gnome = desktop;
      gnome["XDG_CURRENT_DESKTOP"] = "GNOME";
      if (wanted("gnome")) g = Measure("GNOME-family", x, gnome, programs, rounds, expected);
    }
    std::filesystem::remove_all(runtimeDir);

    std::printf("\n");
    if (h) std::printf("startup_vs_bare_qt_headless: %.3f\n", h->padraoVsBare);
    if (d) std::printf("startup_vs_bare_qt_desktop: %.3f\n", d->padraoVsBare);
    if (g) std::printf("startup_vs_bare_qt_gnome: %.3f\n", g->padraoVsBare);
    if (h) std::printf("startup_vs_tuned_qt_headless: %.3f\n", h->padraoVsTuned);
    if (d) std::printf("startup_vs_tuned_qt_desktop: %.3f\n", d->padraoVsTuned);
    if (g) std::printf("startup_vs_tuned_qt_gnome: %.3f\n", g->padraoVsTuned);
    if (h) std::printf("startup_vs_xlib_floor: %.2f\n", h->padraoVsXlib);
    if (d) std::printf("rss_vs_bare_qt: %.3f\n", d->rssVsBare);
    if (d) std::printf("rss_vs_tuned_qt: %.3f\n", d->rssVsTuned);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
