// A descriptor among 0, 1 and 2 left closed by the caller would be reused by the next
// open: the display's connection would become "stderr" and the toolkit's warnings would
// corrupt it.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "vcl/qt/environment.h"

namespace vcl::qt {

void GuardStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace vcl::qt
