#pragma once
// SIGTERM, SIGINT and SIGHUP end the program: in the event loop through the layer's
// Quit, so every loop ends as usual; while the program is held in a wait for the
// display, at once.

#include <functional>

#include "vcl/posix/event_loop.h"

namespace vcl::posix {

class QuitSignals {
 public:
  // `quit` runs in the loop, after the signal.
  QuitSignals(EventLoop& loop, std::function<void()> quit);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  EventLoop& loop_;
  int pipe_[2] = {-1, -1};
};

// While one lives, the program is waiting for the display's answer: a quit signal ends
// the program at once (exit code 0), and so does a display silent for too long (one
// line, exit code 1).
class DisplayWait {
 public:
  DisplayWait();
  ~DisplayWait();
  DisplayWait(const DisplayWait&) = delete;
  DisplayWait& operator=(const DisplayWait&) = delete;
};

}  // namespace vcl::posix
