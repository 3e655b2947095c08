/*
 * Opens a short-lived connection to the Wayland display, collects the interface names its registry
 * announces, and closes the connection again. The first call to WaylandGlobals does this work, and
 * later calls get the same stored list. The other questions about the compositor are answered by
 * looking names up in such a list. Waiting is bounded by a deadline, so a silent compositor yields
 * an empty list instead of a hang.
 */
#include "vcl/qt/wayland_globals.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>

namespace vcl::qt {

namespace {

// A compositor that takes the connection and never answers costs the program no more.
constexpr auto kAnswerWithin = std::chrono::seconds(2);

void Announced(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  static_cast<std::vector<std::string>*>(data)->emplace_back(interface);
}

void Removed(void*, wl_registry*, uint32_t) {}

void Answered(void* data, wl_callback*, uint32_t) {
  *static_cast<bool*>(data) = true;
}

// wl_display_roundtrip, with a deadline.
bool Roundtrip(wl_display* display) {
  bool answered = false;
  static const wl_callback_listener listener = {Answered};
  wl_callback* callback = wl_display_sync(display);
  wl_callback_add_listener(callback, &listener, &answered);
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
  while (!answered) {
    // This refuses while events are still queued, so they are dispatched first and the loop tries
    // again. Once it succeeds, the read must be either carried out or cancelled.
    if (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) break;
      continue;
    }
    // The requests are only buffered until now; unsent, they would leave poll waiting for an
    // answer to nothing.
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready = {wl_display_get_fd(display), POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(display);
      break;
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) break;
  }
  wl_callback_destroy(callback);
  return answered;
}

std::vector<std::string> AskGlobals() {
  std::vector<std::string> globals;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return globals;
  static const wl_registry_listener listener = {Announced, Removed};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &globals);
  // The compositor handles requests in order, so the sync's answer comes after the announcements.
  // Without that answer the list may be partial and is dropped.
  if (!Roundtrip(display)) globals.clear();
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return globals;
}

}  // namespace

const std::vector<std::string>& WaylandGlobals() {
  // An empty result is kept too: a failed attempt is not repeated.
  static const std::vector<std::string> globals = AskGlobals();
  return globals;
}

bool Offers(const std::vector<std::string>& globals, const char* interface) {
  return std::find(globals.begin(), globals.end(), interface) != globals.end();
}

bool FullScreenShowsDesktop(const std::vector<std::string>& globals) {
  return Offers(globals, "org_kde_plasma_shell");
}

bool HidesWindowsUnseen(const std::vector<std::string>& globals) {
  return Offers(globals, "zwlr_layer_shell_v1") && !Offers(globals, "org_kde_plasma_shell");
}

}  // namespace vcl::qt
