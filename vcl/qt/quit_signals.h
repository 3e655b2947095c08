#pragma once
// SIGTERM, SIGINT and SIGHUP ask the program to quit, as a session's quit does:
// every loop ends and the program exits.

#include <QSocketNotifier>
#include <memory>

namespace vcl::qt {

class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vcl::qt
