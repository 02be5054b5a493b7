#include "tools/formview/ToolEnvironment.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The signals that end a tool run from a terminal, a job control or a session: each removes
// the private folder before the process ends as the signal says.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The folder made, for the signal handler: set while the signals are blocked, read only by it.
char madeForHandler[PATH_MAX];
volatile std::sig_atomic_t folderMade = 0;
struct sigaction previous[std::size(kEndingSignals)];

// Removes `path` and what lies directly in it, with system calls a signal handler may make.
// Qt leaves at most a few files or an empty folder in its runtime folder, none deeper.
void RemoveFolderFromHandler(const char* path) {
  const int dir = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    alignas(dirent64) char buffer[4096];
    for (;;) {
      const ssize_t size = getdents64(dir, buffer, sizeof buffer);
      if (size <= 0) break;
      for (ssize_t at = 0; at < size;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (unlinkat(dir, name, 0) != 0) unlinkat(dir, name, AT_REMOVEDIR);
      }
    }
    close(dir);
  }
  rmdir(path);
}

// Installed with SA_RESETHAND: the disposition is the default again, so the signal raised
// here ends the process once the handler returns, and its status says which signal it was.
void RemoveFolderAndEnd(int signal) {
  const int savedErrno = errno;
  if (folderMade) RemoveFolderFromHandler(madeForHandler);
  folderMade = 0;
  raise(signal);
  errno = savedErrno;
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// Where a private folder may go: the temporary folder the environment names, when it is
// usable, then /tmp. A TMPDIR naming a missing folder or a file must not stop the tool.
std::vector<std::string> CandidateParents() {
  std::vector<std::string> parents;
  std::error_code ec;
  const std::filesystem::path named = std::filesystem::temp_directory_path(ec);
  if (!ec) parents.push_back(named.string());
  if (parents.empty() || parents.front() != "/tmp") parents.push_back("/tmp");
  return parents;
}

}  // namespace

RuntimeDirectory::RuntimeDirectory() {
  if (std::getenv("XDG_RUNTIME_DIR")) return;
  const sigset_t ending = EndingSignals();
  sigset_t before;
  // No ending signal between making the folder and installing what removes it.
  sigprocmask(SIG_BLOCK, &ending, &before);
  for (const std::string& parent : CandidateParents()) {
    std::string pattern = parent + "/formview-XXXXXX";
    if (pattern.size() >= sizeof madeForHandler || !mkdtemp(pattern.data())) continue;
    made_ = pattern;
    break;
  }
  if (!made_.empty()) {
    std::memcpy(madeForHandler, made_.c_str(), made_.size() + 1);
    folderMade = 1;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], nullptr, &previous[i]);
      // A signal the caller ignores (nohup) stays ignored.
      if (previous[i].sa_handler == SIG_IGN) continue;
      struct sigaction action = {};
      action.sa_handler = RemoveFolderAndEnd;
      action.sa_flags = SA_RESETHAND;
      sigemptyset(&action.sa_mask);
      sigaction(kEndingSignals[i], &action, nullptr);
    }
    setenv("XDG_RUNTIME_DIR", made_.c_str(), 1);
  }
  // Without a folder Qt warns and goes on; the tool still does its work.
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

RuntimeDirectory::~RuntimeDirectory() {
  if (made_.empty()) return;
  const sigset_t ending = EndingSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &ending, &before);
  folderMade = 0;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    sigaction(kEndingSignals[i], &previous[i], nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(made_, ignored);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void UseOffscreenPlatform() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (const char* scaling :
       {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
    unsetenv(scaling);
}
