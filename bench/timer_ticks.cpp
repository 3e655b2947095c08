// How well the layer's timers keep time on the X11 backend: a 2000 ms timer for 21
// ticks and a 100 ms timer for 480 ticks, run side by side, each tick stamped with the
// steady clock. Prints one line per timer:
//   <interval> <ticks> <error of the last tick> <largest |error|> <mean error>  (ms)
// where the error of tick n is its time since the start minus n intervals.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "vcl/application.h"
#include "vcl/timer.h"
#include "vcl/x11/x11_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  unsigned interval;
  std::size_t ticks;
  vcl::TTimer* timer = nullptr;
  Clock::time_point start{};
  std::vector<Clock::time_point> stamps{};

  void Report() const {
    double last = 0, largest = 0, sum = 0;
    for (std::size_t n = 1; n <= stamps.size(); ++n) {
      const std::chrono::duration<double, std::milli> since = stamps[n - 1] - start;
      last = since.count() - double(n * interval);
      largest = std::max(largest, std::abs(last));
      sum += last;
    }
    std::printf("%u %zu %.3f %.3f %.3f\n", interval, stamps.size(), last, largest,
                sum / double(stamps.size()));
  }
};

}  // namespace

int main() {
  const auto platform = vcl::x11::Open();
  vcl::TApplication application(*platform);

  std::vector<Run> runs{{2000, 21}, {100, 480}};
  for (Run& run : runs) {
    run.stamps.reserve(run.ticks);
    run.timer = new vcl::TTimer(&application);
    run.timer->SetInterval(run.interval);
    run.timer->OnTimer = [&run, &runs, &application](vcl::TObject*) {
      run.stamps.push_back(Clock::now());
      if (run.stamps.size() < run.ticks) return;
      run.timer->SetEnabled(false);
      bool all_done = true;
      for (const Run& other : runs) all_done = all_done && other.stamps.size() == other.ticks;
      if (all_done) application.Terminate();
    };
  }
  for (Run& run : runs) {
    run.start = Clock::now();
    run.timer->SetEnabled(true);
  }
  application.Run();
  for (const Run& run : runs) run.Report();
  return 0;
}
