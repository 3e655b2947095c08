#include "vcl/posix/quit_signals.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <initializer_list>

#include "vcl/posix/refusal.h"

namespace vcl::posix {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Well past any answer a working display gives, even a remote one.
constexpr int kDisplaySilenceS = 5;

volatile std::sig_atomic_t wake_fd = -1;
std::atomic<int> display_waits{0};

// Only async-signal-safe calls here: the loop does the rest.
void OnQuitSignal(int) {
  if (display_waits.load() > 0 || wake_fd < 0) _exit(0);
  const char byte = 'q';
  [[maybe_unused]] const ssize_t written = write(wake_fd, &byte, 1);
}

void OnDisplaySilence(int) {
  if (display_waits.load() == 0) return;  // armed for a wait that has ended
  Refuse("jestro: the display does not answer");
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void ArmSilence(int seconds) {
  const itimerval timer{{0, 0}, {seconds, 0}};
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

QuitSignals::QuitSignals(EventLoop& loop, std::function<void()> quit) : loop_(loop) {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_fd = pipe_[1];
    loop_.Watch(pipe_[0], [this, quit = std::move(quit)] {
      char bytes[16];
      while (read(pipe_[0], bytes, sizeof bytes) > 0) {
      }
      quit();
    });
  }
  for (const int signal : kQuitSignals) Handle(signal, OnQuitSignal);
  // A stopped program would leave the cover over a screen that takes no clicks.
  for (const int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) std::signal(signal, SIG_IGN);
}

QuitSignals::~QuitSignals() {
  wake_fd = -1;
  if (pipe_[0] >= 0) loop_.Unwatch(pipe_[0]);
  for (const int fd : pipe_)
    if (fd >= 0) close(fd);
}

DisplayWait::DisplayWait() {
  if (display_waits++ > 0) return;
  // Once: the start waits for the display a few dozen times.
  [[maybe_unused]] static const bool handled = [] {
    Handle(SIGALRM, OnDisplaySilence);
    // A quit signal before the loop's own handlers are in place ends the program too.
    for (const int signal : kQuitSignals) Handle(signal, OnQuitSignal);
    return true;
  }();
  ArmSilence(kDisplaySilenceS);
}

DisplayWait::~DisplayWait() {
  if (--display_waits > 0) return;
  ArmSilence(0);
}

}  // namespace vcl::posix
