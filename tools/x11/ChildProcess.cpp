/*
 * Starts a program with fork and exec, tells the caller at once whether the exec worked, and later
 * collects how the process ended. The constructor prepares arguments, environment and output file
 * before the fork, then blocks on a close-on-exec pipe: end of file means the exec went through,
 * an errno means it failed. From then on the state rests on reap, which stores the status once;
 * running, waitForExit, signal and the destructor ask it before they act.
 */
#include "tools/x11/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace x11harness {

namespace {

using Clock = std::chrono::steady_clock;

// Changed names are left out of the inherited entries first, so a set variable appears once and
// one without a value is gone: HOME=/a inherited and HOME changed to /b leaves only HOME=/b.
std::vector<std::string> MergedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    if (changes.count(name) == 0) merged.push_back(std::move(text));
  }
  for (const auto& [name, value] : changes) {
    if (value) merged.push_back(name + "=" + *value);
  }
  return merged;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive them unchanged. The
// closing null marks the end of the list for exec.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs in the forked child, so only async-signal-safe calls. Reports errno through `errorPipe`
// (closed on a successful exec) and never returns.
[[noreturn]] void ExecChild(const char* program, char** argv, char** envp,
                            const std::vector<int>& inherited, int outputFd, int errorPipe,
                            pid_t parent) {
  // Whatever ends the harness ends its children too, so no Xvfb or program outlives it.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // A parent that died before prctl took effect would send no death signal; the changed parent id
  // reveals it.
  if (getppid() != parent) _exit(127);
  // Ignored signals stay ignored across exec; a background job in a shell script ignores SIGINT.
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD}) std::signal(sig, SIG_DFL);
  // The signal mask also survives exec, so signals blocked in the forking thread would stay
  // blocked in the program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  int null = open("/dev/null", O_RDONLY);
  if (null >= 0) dup2(null, STDIN_FILENO);
  if (outputFd >= 0) {
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
  }
  // Clearing the flags drops close-on-exec, which would otherwise close these at the exec.
  for (int fd : inherited) fcntl(fd, F_SETFD, 0);
  execvpe(program, argv, envp);
  int error = errno;
  (void)!write(errorPipe, &error, sizeof error);
  _exit(127);
}

}  // namespace

std::string ExitStatus::describe() const {
  if (exited) return "exited with code " + std::to_string(code);
  return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const ChildOptions& options)
    : program_(program) {
  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<std::string> envStrings = MergedEnvironment(options.environment);
  std::vector<char*> argv = PointersTo(argvStrings);
  std::vector<char*> envp = PointersTo(envStrings);

  int outputFd = -1;
  if (!options.outputFile.empty()) {
    outputFd = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (outputFd < 0) {
      throw std::runtime_error("cannot open " + options.outputFile + ": " + strerror(errno));
    }
  }
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    if (outputFd >= 0) close(outputFd);
    throw std::runtime_error(std::string("pipe: ") + strerror(errno));
  }

  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    ExecChild(program.c_str(), argv.data(), envp.data(), options.inheritedDescriptors, outputFd,
              errorPipe[1], parent);
  }
  // Saved now, because the close calls below may change errno.
  int forkError = errno;
  // While this copy of the write end is open, the read below cannot see end of file after a
  // successful exec.
  close(errorPipe[1]);
  if (outputFd >= 0) close(outputFd);
  if (pid_ < 0) {
    close(errorPipe[0]);
    throw std::runtime_error("cannot start " + program + ": fork: " + strerror(forkError));
  }

  int execError = 0;
  ssize_t got;
  do {
    got = read(errorPipe[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(errorPipe[0]);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    // The failed child is collected here because the destructor does not run when the constructor
    // throws.
    reap(true);
    throw std::runtime_error("cannot start " + program + ": " + strerror(execError));
  }
}

ChildProcess::~ChildProcess() {
  if (running()) {
    kill(pid_, SIGKILL);
    reap(true);
  }
}

bool ChildProcess::reap(bool block) {
  // A collected pid may be given to another process, so it is not waited for again.
  if (status_) return true;
  int raw = 0;
  rusage usage{};
  pid_t got;
  do {
    got = wait4(pid_, &raw, block ? 0 : WNOHANG, &usage);
  } while (got < 0 && errno == EINTR);
  // With WNOHANG, wait4 returns 0 while the child still runs.
  if (got != pid_) return false;
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  status.code = status.exited ? WEXITSTATUS(raw) : 0;
  status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  status.peakResidentKib = usage.ru_maxrss;
  status_ = status;
  return true;
}

bool ChildProcess::running() { return !reap(false); }

std::optional<ExitStatus> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto start = Clock::now();
  const auto deadline = start + timeout;
  while (!reap(false)) {
    const auto now = Clock::now();
    // Tested after a reap, so even a zero timeout looks once.
    if (now >= deadline) return std::nullopt;
    // Polled finely at first, so a quick exit is seen when it happens, then every 10 ms.
    const auto waited = now - start;
    std::this_thread::sleep_for(waited < std::chrono::milliseconds(200)
                                    ? std::chrono::microseconds(200)
                                    : std::chrono::microseconds(10000));
  }
  return status_;
}

void ChildProcess::signal(int signal) {
  // A child that ends after the check keeps its pid until reaped, so the signal cannot hit another
  // process.
  if (running()) kill(pid_, signal);
}

}  // namespace x11harness
