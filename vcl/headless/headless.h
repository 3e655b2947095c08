#pragma once
// A backend without a screen: a virtual clock and a timeline of scripted events.
// ProcessEvents jumps the clock to the next due event; with nothing left to wait
// for while a loop still waits, it throws Deadlock instead of hanging.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vcl/platform.h"
#include "vcl/types.h"

namespace vcl {
class TForm;
class TControl;
}  // namespace vcl

namespace vcl::headless {

// Not a std::exception, so no handler guard swallows it.
struct Deadlock {
  std::int64_t at_ms;
};

struct ErrorBox {
  std::int64_t at_ms;
  std::string caption;
  std::string text;
};

class HeadlessPlatform : public Platform {
 public:
  static constexpr TSize kScreen{1024, 768};
  // Frame of a dialog: 3-pixel borders and an 18-pixel caption.
  static constexpr int kFrameBorder = 3;
  static constexpr int kCaptionHeight = 18;

  std::unique_ptr<Peer> CreatePeer(TControl& control) override;
  TSize TextExtent(const TFont& font, std::string_view text) override;
  bool StartTimer(TTimer& timer) override;
  void StopTimer(TTimer& timer) override;
  void ProcessEvents() override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  // The application keeps them; there is no taskbar to show them on.
  void SetTitle(const std::string&) override {}
  void SetIcon(const TPicture&) override {}
  std::int64_t SystemVolumeSize() override { return volume_size_; }

  // --- the script ---
  std::int64_t Now() const { return now_; }
  // Runs an action at a virtual time (ms from the start). Actions at the same time
  // keep their order; a timer tick due then comes before them.
  void At(std::int64_t ms, std::function<void()> action);
  void After(std::int64_t ms, std::function<void()> action) { At(now_ + ms, std::move(action)); }
  // The next n timer starts fail as if the system had no timer left.
  void FailTimerStarts(int n) { failing_timer_starts_ = n; }
  void SetSystemVolumeSize(std::int64_t bytes) { volume_size_ = bytes; }
  const std::vector<ErrorBox>& ErrorBoxes() const { return errors_; }
  bool TimerRunning(const TTimer& timer) const { return timers_.count(&timer) != 0; }

 private:
  struct Action {
    std::int64_t at;
    std::uint64_t seq;
    std::function<void()> run;
  };
  struct RunningTimer {
    std::int64_t next_tick;
    std::uint64_t seq;
  };
  std::int64_t now_ = 0;
  std::uint64_t seq_ = 0;
  std::vector<Action> actions_;
  std::map<const TTimer*, RunningTimer> timers_;
  int failing_timer_starts_ = 0;
  std::int64_t volume_size_ = 270'553'174'016;
  std::vector<ErrorBox> errors_;
};

// A person at the headless screen: each call goes through vcl/input.h, as a
// real backend's events do.
void Click(TControl& control);
void DoubleClick(TControl& control);            // a click, then the double-click
void Key(int key, TShiftState shift = ssNone);  // to the active form
void CloseBox(TForm& form);
void AltF4();  // to the active form
void TaskbarClose();
void MoveTo(TForm& form, int left, int top);

}  // namespace vcl::headless
