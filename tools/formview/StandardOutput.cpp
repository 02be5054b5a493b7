#include "tools/formview/StandardOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int firstError = 0;  // errno of the first failed write or flush, 0 while none failed

void Failed() {
  if (firstError == 0) firstError = errno != 0 ? errno : EIO;
}

}  // namespace

void HoldStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only on 1: each write fails with EBADF, so a closed output is reported as such.
    const int placeholder = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    if (placeholder >= 0 && placeholder != fd) {
      dup2(placeholder, fd);
      close(placeholder);
    }
  }
}

void WriteOut(std::string_view text) {
  if (firstError != 0 || text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) Failed();
}

bool FinishOutput(std::ostream& errors) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Failed();
  if (firstError == 0) return true;
  errors << "formview: cannot write to standard output: " << std::strerror(firstError) << '\n';
  return false;
}
