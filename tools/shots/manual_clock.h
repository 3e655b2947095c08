#pragma once
// The Qt platform with a hand-driven clock: timers start and stop as usual, but
// tick only when the script says so, so every picture is the same on every run.

#include <memory>
#include <set>

#include "vcl/platform.h"

namespace shots {

class ManualClock : public vcl::Platform {
 public:
  explicit ManualClock(std::unique_ptr<vcl::Platform> real) : real_(std::move(real)) {}

  std::unique_ptr<vcl::Peer> CreatePeer(vcl::TControl& control) override {
    return real_->CreatePeer(control);
  }
  vcl::TSize TextExtent(const vcl::TFont& font, std::string_view text) override {
    return real_->TextExtent(font, text);
  }
  bool StartTimer(vcl::TTimer& timer) override {
    running_.insert(&timer);
    return true;
  }
  void StopTimer(vcl::TTimer& timer) override { running_.erase(&timer); }
  void ProcessEvents() override { real_->ProcessEvents(); }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    real_->ShowErrorBox(caption, text);
  }
  void SetTitle(const std::string& title) override { real_->SetTitle(title); }
  void SetIcon(const vcl::TPicture& icon) override { real_->SetIcon(icon); }
  std::int64_t SystemVolumeSize() override { return real_->SystemVolumeSize(); }

  // Delivers n ticks of the timer through the layer, as long as it runs.
  void Tick(vcl::TTimer& timer, int n = 1);

 private:
  std::unique_ptr<vcl::Platform> real_;
  std::set<const vcl::TTimer*> running_;
};

}  // namespace shots
