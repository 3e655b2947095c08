/*
 * Starts and stops a platform timer in step with enabled_, which Tick checks before calling
 * OnTimer.
 */
#include "vcl/timer.h"

#include "vcl/application.h"
#include "vcl/exceptions.h"

namespace vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  if (enabled_) Application->Platform().StopTimer(*this);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (enabled) {
    if (!Application->Platform().StartTimer(*this)) throw EOutOfResources(SNoTimers);
    enabled_ = true;
  } else {
    // Cleared first, so a Tick arriving during StopTimer does nothing.
    enabled_ = false;
    Application->Platform().StopTimer(*this);
  }
}

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  if (!enabled_) return;
  // Starting again can throw, which leaves the timer off with the new interval.
  SetEnabled(false);
  SetEnabled(true);
}

void TTimer::Tick() {
  if (enabled_ && OnTimer) OnTimer(this);
}

}  // namespace vcl
