// Whether this process could reach a D-Bus session bus, decided from what it is given, so the
// decision can be tried on every combination without changing the process's environment.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

#include <functional>
#include <string>

// Answers whether `file` exists and, when `executable`, whether this process may run it.
using FileProbe = std::function<bool(const std::string& file, bool executable)>;

// True when no session bus can be reached: `address` (DBUS_SESSION_BUS_ADDRESS) names none, no
// bus socket listens in `runtimeDir` (XDG_RUNTIME_DIR), and D-Bus's launch helper, which would
// start one, is neither in /usr/bin (where D-Bus itself looks) nor on `path` (PATH). A null or
// empty value counts as unset. A wrong true cuts screen readers off, so every doubt says false.
bool NoSessionBusPossible(const char* address, const char* runtimeDir, const char* path,
                          const FileProbe& exists);

// The same for this process: its environment, and the file system through access().
bool NoSessionBusPossible();
