/*
 * Runs openbox as a child process for the lifetime of one object. The constructor makes a
 * temporary home, starts the process with its environment pointed there, then polls over its own X
 * connection until the manager has claimed the screen and managed a probe window, both within one
 * deadline. A failed start and the destructor share one stop routine, which ends the process
 * before it deletes the home.
 */
#include "tools/x11/WindowManager.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/x11/XConnection.h"

namespace x11harness {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(5);
}  // namespace

WindowManager::WindowManager(const std::string& display) {
  std::string home = (std::filesystem::temp_directory_path() / "padrao-wm-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so the string names a real directory only once this
  // succeeds.
  if (mkdtemp(home.data()) == nullptr) throw std::runtime_error("cannot make the manager's home");
  home_ = home;
  const std::string log = home_ + "/openbox.log";
  ChildOptions options;
  options.outputFile = log;
  options.environment = {{"DISPLAY", display},
                         {"HOME", home_},
                         {"XDG_CONFIG_HOME", home_ + "/.config"},
                         {"XDG_CACHE_HOME", home_ + "/.cache"},
                         {"XDG_DATA_HOME", home_ + "/.local/share"},
                         {"XDG_RUNTIME_DIR", home_}};
  try {
    process_ = std::make_unique<ChildProcess>("openbox", std::vector<std::string>{}, options);
    XConnection x(display);
    const auto deadline = Clock::now() + kStartTimeout;
    while (!x.windowManagerRunning()) {
      // An early exit fails at once instead of using up the ten seconds. The log is read here
      // because stop() deletes it with the home.
      if (!process_->running() || Clock::now() >= deadline) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        throw std::runtime_error("openbox did not take the screen of " + display + ": " +
                                 text.str());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Ready once it manages windows, as a running desktop's manager does: it takes the screen
    // before it handles requests and drops those made meanwhile, so a program started then
    // would be framed late.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The deadline may have passed by now, so the remainder is clamped to zero; one probe is still
    // made then.
    if (!x.windowManagerManagesWindows(std::max(left, std::chrono::milliseconds(0))))
      throw std::runtime_error("openbox took the screen of " + display +
                               " but managed no window within 10 s");
  } catch (...) {
    // A constructor that throws gets no destructor call, so the process and the directory must be
    // cleared here.
    stop();
    throw;
  }
}

WindowManager::~WindowManager() { stop(); }

void WindowManager::stop() {
  if (process_ && process_->running()) {
    process_->signal(SIGTERM);
    if (!process_->waitForExit(kStopTimeout)) {
      process_->signal(SIGKILL);
      process_->waitForExit(kStopTimeout);
    }
  }
  process_.reset();
  // The error_code overload reports file errors without throwing, which matters in a destructor
  // and while another exception is being handled.
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

}  // namespace x11harness
