#include "app/display_choice.h"

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "vcl/posix/desktop.h"
#include "vcl/posix/refusal.h"
#include "vcl/wayland/display.h"
#include "vcl/wayland/wayland_platform.h"
#include "vcl/x11/x11_platform.h"

namespace {

constexpr auto kXServerAnswersWithin = std::chrono::seconds(5);

// Whether the X server takes a connection within the limit. The asking thread cannot be
// stopped: one that waits on past the limit is left to end whenever the server answers.
bool XServerAnswers() {
  struct Asked {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false, finished = false;
  };
  const auto asked = std::make_shared<Asked>();
  std::thread([asked] {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    const std::lock_guard lock(asked->mutex);
    asked->answered = answered;
    asked->finished = true;
    asked->done.notify_one();
  }).detach();
  std::unique_lock lock(asked->mutex);
  asked->done.wait_for(lock, kXServerAnswersWithin, [&] { return asked->finished; });
  return asked->answered;
}

bool HasXDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

}  // namespace

std::unique_ptr<vcl::Platform> OpenDisplay() {
  if (!vcl::posix::InWaylandSession()) return vcl::x11::Open();
  std::unique_ptr<vcl::wayland::Display> compositor = vcl::wayland::Display::Connect();
  if (compositor && compositor->BetterThanXServer())
    return vcl::wayland::Open(std::move(compositor));
  if (compositor && HasXDisplay() && !XServerAnswers())
    return vcl::wayland::Open(std::move(compositor));
  if (compositor && !HasXDisplay()) return vcl::wayland::Open(std::move(compositor));
  if (!compositor && !HasXDisplay()) {
    vcl::posix::Refuse("jestro: cannot open the display");
  }
  compositor.reset();
  return vcl::x11::Open();  // says why it cannot, if it cannot
}
