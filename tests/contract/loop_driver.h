#pragma once
// What the drivers of our own backends share: real time on the backend's event loop, the
// keysym a person presses for each key, and the person who reads each error box and
// presses its OK.

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/contract/driver.h"
#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/posix/error_box.h"
#include "vcl/posix/event_loop.h"

namespace contract {

inline xkb_keysym_t SymOf(int key) {
  switch (key) {
    case vcl::VK_TAB:
      return XKB_KEY_Tab;
    case vcl::VK_RETURN:
      return XKB_KEY_Return;
    case vcl::VK_ESCAPE:
      return XKB_KEY_Escape;
    case vcl::VK_SPACE:
      return XKB_KEY_space;
    case vcl::VK_F4:
      return XKB_KEY_F4;
    default:
      // Letters as typed without Shift; digits are their own keysyms.
      return key >= 'A' && key <= 'Z' ? xkb_keysym_t(key - 'A' + 'a') : xkb_keysym_t(key);
  }
}

class LoopDriver : public Driver {
 public:
  LoopDriver(vcl::Platform& platform, vcl::posix::EventLoop& loop)
      : platform_(platform), loop_(loop), start_(Clock::now()) {
    // Error boxes run their own loop: the person reads each one and presses OK.
    watch_ = loop_.StartTimer(std::chrono::milliseconds(20), [this] { DismissErrorBoxes(); });
  }
  ~LoopDriver() override {
    loop_.StopTimer(watch_);
    for (const auto id : pending_) loop_.StopTimer(id);
  }

  vcl::Platform& Platform() override { return platform_; }
  std::int64_t Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
  }
  std::int64_t Slack() const override { return 250; }

  void After(std::int64_t ms, std::function<void()> action) override {
    auto id = std::make_shared<vcl::posix::EventLoop::TimerId>();
    *id = loop_.StartTimer(std::chrono::milliseconds(ms), [this, id, action = std::move(action)] {
      loop_.StopTimer(*id);
      std::erase(pending_, *id);
      action();
    });
    pending_.push_back(*id);
  }

  std::vector<SeenErrorBox> ErrorBoxes() override { return error_boxes_; }

 private:
  using Clock = std::chrono::steady_clock;

  void DismissErrorBoxes() {
    vcl::TForm* box = vcl::posix::ShownErrorBox();
    if (!box) seen_ = nullptr;
    if (!box || box == seen_ || !box->Visible()) return;
    seen_ = box;
    std::string text;
    bool stop_icon = false;
    vcl::TControl* ok = nullptr;
    for (vcl::TControl* control : box->Controls()) {
      if (control->Name() == "Message") text = control->Caption();
      if (control->Name() == "Icon")
        stop_icon = !static_cast<vcl::TImage*>(control)->Picture().Empty();
      if (control->Name() == "OK") ok = control;
    }
    error_boxes_.push_back({box->Caption(), text, stop_icon});
    if (ok) After(50, [this, ok] { Click(*ok); });
  }

  vcl::Platform& platform_;
  vcl::posix::EventLoop& loop_;
  Clock::time_point start_;
  vcl::posix::EventLoop::TimerId watch_ = 0;
  std::vector<vcl::posix::EventLoop::TimerId> pending_;
  const vcl::TForm* seen_ = nullptr;
  std::vector<SeenErrorBox> error_boxes_;
};

}  // namespace contract
