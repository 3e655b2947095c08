/*
 * Delivers ticks one at a time, rechecking before each that the timer still runs.
 */
#include "tools/shots/manual_clock.h"

#include "vcl/input.h"
#include "vcl/timer.h"

namespace shots {

void ManualClock::Tick(vcl::TTimer& timer, int n) {
  for (int i = 0; i < n && running_.count(&timer); ++i) vcl::input::Tick(timer);
}

}  // namespace shots
