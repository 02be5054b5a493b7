// A program started by the harness: its own environment, a bounded wait for its exit, and no
// leftover process whichever way the harness ends (it is killed on destruction, and the kernel
// kills it if the harness itself dies).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace x11harness {

// How a process ended.
struct ExitStatus {
  bool exited = false;  // true: ended by exit(code); false: killed by `signal`
  int code = 0;
  int signal = 0;
  long peakResidentKib = 0;  // the most memory the process held resident, in KiB

  // The shell's convention: the exit code, or 128 + the signal number.
  int shellCode() const { return exited ? code : 128 + signal; }
  std::string describe() const;
};

// Variables to set (a value) or remove (no value) in the child's copy of this environment.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

struct ChildOptions {
  EnvironmentChanges environment;
  // Descriptors of this process the child keeps open under the same numbers.
  std::vector<int> inheritedDescriptors;
  // Where the child's standard output and error go; empty: where this process's go.
  std::string outputFile;
};

class ChildProcess {
 public:
  // Starts `program` (a path, or a name looked up in PATH) with `args`. Throws
  // std::runtime_error, naming the program and the reason, when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& program() const { return program_; }

  // True until the process has ended (and been reaped).
  bool running();
  // Waits at most `timeout` for the process to end; nothing if it is still running then.
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout);
  // Sends `signal` to a running process.
  void signal(int signal);
  // The status once the process has ended.
  const std::optional<ExitStatus>& exitStatus() const { return status_; }

 private:
  bool reap(bool block);

  std::string program_;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

}  // namespace x11harness
