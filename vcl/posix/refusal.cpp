#include "vcl/posix/refusal.h"

#include <poll.h>
#include <unistd.h>

#include <cstddef>

namespace vcl::posix {

namespace {

constexpr int kStderrTakesWithinMs = 1000;

}  // namespace

void Refuse(const char* line) {
  // One write, so the line goes out whole or not at all.
  char text[512];
  std::size_t length = 0;
  while (line[length] != '\0' && length < sizeof text - 1) {
    text[length] = line[length];
    ++length;
  }
  text[length++] = '\n';
  pollfd stderr_fd{STDERR_FILENO, POLLOUT, 0};
  if (poll(&stderr_fd, 1, kStderrTakesWithinMs) == 1 && (stderr_fd.revents & POLLOUT)) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, length);
  }
  _exit(1);
}

}  // namespace vcl::posix
