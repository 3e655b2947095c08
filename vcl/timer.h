#pragma once
// A timer component: ticks every Interval milliseconds while enabled.

#include "vcl/component.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  // Enabling a disabled timer starts a fresh interval; enabling an enabled one
  // changes nothing. When no system timer can be had it throws EOutOfResources
  // ("Not enough timers available") and stays disabled, so enabling retries.
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  // A new interval restarts a running timer.
  void SetInterval(unsigned milliseconds);

  TNotifyEvent OnTimer;
  // Called by the layer's input on every tick of the running timer.
  void Tick();

 private:
  bool enabled_ = false;
  unsigned interval_ = 1000;
};

}  // namespace vcl
