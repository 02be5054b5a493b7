// The steps every test and run of a windowed program takes: start it on a display, wait for its
// window and for its first paint to settle, and close it as a user does.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/x11/ChildProcess.h"
#include "tools/x11/XConnection.h"

namespace x11harness {

using std::chrono::milliseconds;

// Starts `program` on `display` on Qt's X platform, whatever platform the caller itself uses,
// without the desktop's style and scaling settings; `environment` changes go on top. Its standard
// output and error go to `outputFile` when one is given.
std::unique_ptr<ChildProcess> StartOnDisplay(const std::string& display, const std::string& program,
                                             const std::vector<std::string>& args = {},
                                             const std::string& outputFile = {},
                                             const EnvironmentChanges& environment = {});

// The first mapped top-level window, once there is one; nothing when `process` ends first or
// `timeout` passes.
std::optional<WindowId> WaitForMappedWindow(XConnection& x, ChildProcess& process,
                                            milliseconds timeout);

// The program's window once a window manager has framed and mapped it (the window carrying
// WM_STATE inside a mapped top-level window); nothing when `process` ends first or `timeout`
// passes.
std::optional<WindowId> WaitForManagedWindow(XConnection& x, ChildProcess& process,
                                             milliseconds timeout);

// The window's pixels once two grabs `interval` apart agree; nothing when the window goes or
// its pixels still change when `timeout` passes.
std::optional<RgbImage> WaitUntilPainted(XConnection& x, WindowId window, milliseconds timeout,
                                         milliseconds interval = milliseconds(100));

// Sends WM_DELETE_WINDOW and waits for the process to end: its status, or nothing if it still
// runs after `timeout`. Throws std::runtime_error when the window does not take the request.
std::optional<ExitStatus> CloseAsUser(XConnection& x, WindowId window, ChildProcess& process,
                                      milliseconds timeout);

}  // namespace x11harness
