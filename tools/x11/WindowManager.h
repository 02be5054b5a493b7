// A window manager on a harness X server, for tests of what users see where windows get frames:
// openbox, with a private home so no user configuration or autostart applies, started on the
// display and stopped when this object goes.
#pragma once

#include <memory>
#include <string>

#include "tools/x11/ChildProcess.h"

namespace x11harness {

class WindowManager {
 public:
  // Returns once the window manager has taken the screen (XConnection::windowManagerRunning).
  // Throws std::runtime_error, with the manager's own messages, when it cannot be started or
  // does not take the screen within 10 seconds.
  explicit WindowManager(const std::string& display);
  // Stops the window manager and waits for it to go.
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  void stop();

  std::string home_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace x11harness
