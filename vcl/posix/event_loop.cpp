#include "vcl/posix/event_loop.h"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace vcl::posix {

void EventLoop::Watch(int fd, std::function<void()> readable) {
  watched_[fd] = std::move(readable);
}

void EventLoop::Unwatch(int fd) {
  watched_.erase(fd);
}

EventLoop::TimerId EventLoop::StartTimer(std::chrono::milliseconds interval,
                                         std::function<void()> tick) {
  // A zero interval would be due at once for ever: it ticks as fast as the loop turns.
  const Clock::duration every = std::max<Clock::duration>(interval, std::chrono::milliseconds(1));
  const TimerId id = next_id_++;
  timers_.emplace(id, Timer{Clock::now(), every, 0, std::move(tick)});
  return id;
}

void EventLoop::StopTimer(TimerId id) {
  timers_.erase(id);
}

void EventLoop::WaitAndDispatch(Clock::time_point limit) {
  Clock::time_point wake = limit;
  for (const auto& [id, timer] : timers_) wake = std::min(wake, timer.Due());

  std::vector<pollfd> fds;
  for (const auto& [fd, readable] : watched_) fds.push_back({fd, POLLIN, 0});
  timespec timeout{};
  timespec* wait = nullptr;
  if (wake != Clock::time_point::max()) {
    const auto left = std::max(wake - Clock::now(), Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timeout = {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    wait = &timeout;
  }
  if (ppoll(fds.data(), fds.size(), wait, nullptr) > 0) {
    for (const pollfd& ready : fds) {
      if (!(ready.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      // A handler may have unwatched another descriptor meanwhile.
      if (const auto it = watched_.find(ready.fd); it != watched_.end()) {
        const std::function<void()> readable = it->second;
        readable();
      }
    }
  }
  RunDueTimers();
}

void EventLoop::RunDueTimers() {
  const Clock::time_point now = Clock::now();
  std::vector<TimerId> due;
  for (const auto& [id, timer] : timers_)
    if (timer.Due() <= now) due.push_back(id);
  for (const TimerId id : due) {
    // An earlier tick may have stopped or restarted this one.
    const auto it = timers_.find(id);
    if (it == timers_.end() || it->second.Due() > now) continue;
    Timer& timer = it->second;
    // The next tick stays on the cadence, after every one already missed.
    timer.ticks = std::max<std::uint64_t>(timer.ticks + 1, (now - timer.start) / timer.interval);
    const std::function<void()> tick = timer.tick;
    tick();
  }
}

}  // namespace vcl::posix
