// A private X server for one test or one run: Xvfb on the first free display from :90 to :150,
// with a fixed screen size (1280 x 1024 unless asked otherwise) so window placement can be
// checked, stopped when this object goes.
#pragma once

#include <memory>
#include <string>

#include "tools/x11/ChildProcess.h"

namespace x11harness {

class XvfbServer {
 public:
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 1024;
  static constexpr int kFirstDisplay = 90;
  static constexpr int kLastDisplay = 150;

  // Returns once the server accepts connections. Throws std::runtime_error (with the server's
  // own messages) when no display in the range could be started.
  XvfbServer() : XvfbServer(kScreenWidth, kScreenHeight) {}
  XvfbServer(int screenWidth, int screenHeight);
  // Stops the server and waits for it to go.
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The value for DISPLAY, e.g. ":91".
  const std::string& display() const { return display_; }
  int displayNumber() const { return number_; }
  pid_t pid() const { return process_->pid(); }

 private:
  bool tryStart(int number, std::string& failure);

  int width_;
  int height_;
  std::unique_ptr<ChildProcess> process_;
  std::string display_;
  int number_ = -1;
  std::string logPath_;
};

}  // namespace x11harness
