/*
 * Looks for signs of a session bus in turn, an address, a socket, then a launch helper, and
 * answers false at the first one found.
 */
#include "platform/widgets/SessionBus.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

bool NoSessionBusPossible(const char* address, const char* runtimeDir, const char* path,
                          const FileProbe& exists) {
  if (address && *address) return false;
  if (runtimeDir && *runtimeDir && exists(std::string(runtimeDir) + "/bus", false)) return false;
  std::string dirs = "/usr/bin";
  if (path) dirs += std::string(":") + path;
  // `end` falls back to the string's length, so the last directory is tried too: "/usr/bin:/x"
  // gives 0 to 8, then 9 to 11, and `start` becomes 12, which ends the loop.
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && exists(dir + "/dbus-launch", true)) return false;
    start = end + 1;
  }
  return true;
}

bool NoSessionBusPossible() {
  return NoSessionBusPossible(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                              std::getenv("XDG_RUNTIME_DIR"), std::getenv("PATH"),
                              [](const std::string& file, bool executable) {
                                return access(file.c_str(), executable ? X_OK : F_OK) == 0;
                              });
}
