/*
 * Starts a virtual X server on a free display and stops it again when the object is destroyed. The
 * constructor walks the display range, skips numbers that look taken and tries the rest in turn
 * until one attempt succeeds. An attempt counts only when the server has reported its number
 * through a pipe and a real client connection has then opened. All attempts name the same
 * temporary log file as server output, and its text explains a failed start.
 */
#include "tools/x11/XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace x11harness {

namespace {

using Clock = std::chrono::steady_clock;
// One budget for both waits of an attempt: if the ready line takes 12 s, 3 s remain for
// connecting.
constexpr auto kStartTimeout = std::chrono::seconds(15);
constexpr auto kStopTimeout = std::chrono::seconds(5);

// Only a quick filter: another server can still take the number after this check, in which case
// the attempt in tryStart fails and the loop moves on.
bool DisplayLooksTaken(int number) {
  const std::string n = std::to_string(number);
  return access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0 ||
         access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads what Xvfb writes to -displayfd: the display number and a newline, once it is ready.
// Empty when the server ended (display taken) or the deadline passed.
std::string ReadReadyLine(int fd, ChildProcess& server, Clock::time_point deadline) {
  std::string line;
  // A pipe may deliver the text in pieces, such as "9" and then "0\n", so only the newline marks a
  // complete number.
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    // Waiting at most 100 ms at a time lets the loop notice a server that has ended well before
    // the deadline.
    int ready = poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    if (ready < 0 && errno != EINTR) return {};
    if (ready > 0) {
      char buffer[32];
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return {};
      line.append(buffer, static_cast<size_t>(got));
    } else if (!server.running()) {
      return {};
    }
  }
  return line;
}

bool AcceptsConnections(const std::string& display, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    if (Display* d = XOpenDisplay(display.c_str())) {
      XCloseDisplay(d);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

XvfbServer::XvfbServer(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
  char logTemplate[] = "/tmp/padrao-xvfb-XXXXXX";
  int logFd = mkstemp(logTemplate);
  if (logFd < 0) throw std::runtime_error(std::string("Xvfb log file: ") + strerror(errno));
  // Only the path is needed from here on; the empty file stays behind to keep the name unique.
  close(logFd);
  logPath_ = logTemplate;

  std::string lastFailure = "every display was taken";
  for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
    if (DisplayLooksTaken(number)) continue;
    // Each failed attempt overwrites lastFailure, so the final message carries the latest cause,
    // or the initial text if every number was skipped.
    if (tryStart(number, lastFailure)) return;
  }
  unlink(logPath_.c_str());
  throw std::runtime_error("could not start Xvfb on any display :" + std::to_string(kFirstDisplay) +
                           "..:" + std::to_string(kLastDisplay) + "; last failure: " + lastFailure);
}

bool XvfbServer::tryStart(int number, std::string& failure) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    failure = std::string("pipe: ") + strerror(errno);
    return false;
  }
  const std::string display = ":" + std::to_string(number);
  const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
  ChildOptions options;
  // The pipe is close-on-exec, so the write end has to be named here for Xvfb to receive it.
  options.inheritedDescriptors = {ready[1]};
  options.outputFile = logPath_;
  // -noreset: by default the server resets when its last client leaves, and refuses connections
  // while it does, so a client arriving just after another left would fail.
  try {
    process_ = std::make_unique<ChildProcess>(
        "Xvfb",
        std::vector<std::string>{display, "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                 screen, "-nolisten", "tcp", "-nocursor", "-noreset"},
        options);
  } catch (...) {
    // Not a taken display but a missing or broken Xvfb: no other display will do better.
    close(ready[0]);
    close(ready[1]);
    // The exception leaves the constructor, so the destructor won't run to remove the log.
    unlink(logPath_.c_str());
    throw;
  }
  // While this copy stayed open, read could never report end of file after the server's exit.
  close(ready[1]);
  const auto deadline = Clock::now() + kStartTimeout;
  const std::string line = ReadReadyLine(ready[0], *process_, deadline);
  close(ready[0]);

  if (!line.empty() && std::atoi(line.c_str()) == number && AcceptsConnections(display, deadline)) {
    number_ = number;
    display_ = display;
    return true;
  }
  process_->signal(SIGTERM);
  if (!process_->waitForExit(kStopTimeout)) process_->signal(SIGKILL);
  process_.reset();
  failure = line.empty() ? ReadFile(logPath_) : "no connection after the server said ready";
  while (!failure.empty() && failure.back() == '\n') failure.pop_back();
  if (failure.empty()) failure = "Xvfb ended without a message";
  return false;
}

XvfbServer::~XvfbServer() {
  // process_ is set here, because the constructor returns normally only after a successful
  // tryStart.
  process_->signal(SIGTERM);
  if (!process_->waitForExit(kStopTimeout)) {
    process_->signal(SIGKILL);
    process_->waitForExit(kStopTimeout);
  }
  unlink(logPath_.c_str());
}

}  // namespace x11harness
