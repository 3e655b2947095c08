#pragma once
// The wait of a backend without a toolkit: readable descriptors and timer deadlines on
// the monotonic clock. A timer keeps its cadence: tick n is due n intervals after its
// start, however late the one before ran; ticks missed meanwhile are dropped, not
// bunched.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

namespace vcl::posix {

class EventLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using TimerId = std::uint64_t;

  // Runs `readable` whenever the descriptor has something to read.
  void Watch(int fd, std::function<void()> readable);
  void Unwatch(int fd);

  // Ticks every interval from now on until stopped. Stopping from inside a tick is fine.
  TimerId StartTimer(std::chrono::milliseconds interval, std::function<void()> tick);
  void StopTimer(TimerId id);

  // Waits until a descriptor is readable or a timer is due, at most until `limit`
  // (if given), and runs what is ready: the readable descriptors' handlers, then each
  // due timer once. A signal ends the wait early.
  void WaitAndDispatch(Clock::time_point limit = Clock::time_point::max());

 private:
  struct Timer {
    Clock::time_point start;
    Clock::duration interval;
    std::uint64_t ticks = 0;
    std::function<void()> tick;
    Clock::time_point Due() const { return start + interval * std::int64_t(ticks + 1); }
  };
  void RunDueTimers();

  std::map<int, std::function<void()>> watched_;
  std::map<TimerId, Timer> timers_;
  TimerId next_id_ = 1;
};

}  // namespace vcl::posix
