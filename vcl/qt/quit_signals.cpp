/*
 * Turns a signal into an ordinary event: the handler writes a byte to a pipe, and the notifier on
 * its reading end lets the Qt loop call input::Quit. The handler finds the pipe through a global,
 * so one QuitSignals may live at a time.
 */
#include "vcl/qt/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "vcl/application.h"
#include "vcl/input.h"

namespace vcl::qt {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
int wake_fd = -1;

// Only a write is safe in a signal handler; the loop does the rest.
void OnQuitSignal(int) {
  const char byte = 'q';
  [[maybe_unused]] const ssize_t written = write(wake_fd, &byte, 1);
}

}  // namespace

QuitSignals::QuitSignals() {
  // Non-blocking, so a full pipe cannot hang the handler and draining stops once it is empty.
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wake_fd = pipe_[1];
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    if (Application) input::Quit();
  });
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
  // Handlers go first, so none writes to a closed descriptor.
  for (int signal : kQuitSignals) std::signal(signal, SIG_DFL);
  notifier_.reset();
  for (int fd : pipe_)
    if (fd >= 0) close(fd);
  wake_fd = -1;
}

}  // namespace vcl::qt
