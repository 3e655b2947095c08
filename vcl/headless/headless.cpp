#include "vcl/headless/headless.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/timer.h"

namespace vcl::headless {

namespace {

// The screen model's native side: it only has to place forms.
class HeadlessPeer : public Peer {
 public:
  explicit HeadlessPeer(TControl& control) : control_(control) {}
  void Sync(Aspect aspect) override {
    if (aspect != Aspect::Center) return;
    auto& form = static_cast<TForm&>(control_);
    const bool framed = form.BorderStyle() != bsNone;
    const int width = form.ClientWidth() + (framed ? 2 * HeadlessPlatform::kFrameBorder : 0);
    const int height =
        form.ClientHeight() +
        (framed ? 2 * HeadlessPlatform::kFrameBorder + HeadlessPlatform::kCaptionHeight : 0);
    input::Moved(form, (HeadlessPlatform::kScreen.Width - width) / 2,
                 (HeadlessPlatform::kScreen.Height - height) / 2);
  }

 private:
  TControl& control_;
};

}  // namespace

std::unique_ptr<Peer> HeadlessPlatform::CreatePeer(TControl& control) {
  return std::make_unique<HeadlessPeer>(control);
}

TSize HeadlessPlatform::TextExtent(const TFont& font, std::string_view text) {
  // A fixed-pitch model: characters half as wide as the font is high.
  const int height = font.PixelHeight();
  return {int(text.size()) * std::max(1, height / 2), height + height / 5};
}

bool HeadlessPlatform::StartTimer(TTimer& timer) {
  if (failing_timer_starts_ > 0) {
    --failing_timer_starts_;
    return false;
  }
  timers_[&timer] = {now_ + std::int64_t(timer.Interval()), seq_++};
  return true;
}

void HeadlessPlatform::StopTimer(TTimer& timer) {
  timers_.erase(&timer);
}

void HeadlessPlatform::At(std::int64_t ms, std::function<void()> action) {
  actions_.push_back({std::max(ms, now_), seq_++, std::move(action)});
}

void HeadlessPlatform::ProcessEvents() {
  auto action =
      std::min_element(actions_.begin(), actions_.end(), [](const Action& a, const Action& b) {
        return std::tie(a.at, a.seq) < std::tie(b.at, b.seq);
      });
  auto timer = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second.next_tick, a.second.seq) < std::tie(b.second.next_tick, b.second.seq);
  });
  const bool has_action = action != actions_.end();
  const bool has_timer = timer != timers_.end();
  if (!has_action && !has_timer) throw Deadlock{now_};
  // A tick due at the same time as a scripted action comes first, so a check at
  // a tick's time sees what the tick did.
  const bool timer_first = has_timer && (!has_action || timer->second.next_tick <= action->at);
  if (timer_first) {
    TTimer& ticking = *const_cast<TTimer*>(timer->first);
    now_ = timer->second.next_tick;
    // The next tick keeps the cadence, whatever the handler does with the clock.
    timer->second = {now_ + std::int64_t(ticking.Interval()), seq_++};
    input::Tick(ticking);
    return;
  }
  now_ = action->at;
  std::function<void()> run = std::move(action->run);
  actions_.erase(action);
  run();
}

void HeadlessPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  errors_.push_back({now_, caption, text});
}

}  // namespace vcl::headless
