#include "vcl/x11/monitors.h"

#include <xcb/randr.h>

#include "vcl/x11/display.h"

namespace vcl::x11 {

namespace {

// The active monitors, the primary first; none without RandR 1.5 or with every output off.
std::vector<TRect> Monitors(const Display& display) {
  const xcb_screen_t& screen = display.Screen();
  xcb_connection_t* connection = display.Connection();
  const xcb_query_extension_reply_t* randr = nullptr;
  {
    const posix::DisplayWait wait;
    randr = xcb_get_extension_data(connection, &xcb_randr_id);
  }
  if (!randr || !randr->present) return {};
  const auto version =
      display.Ask(xcb_randr_query_version_reply, xcb_randr_query_version(connection, 1, 5));
  if (!version || (version->major_version == 1 && version->minor_version < 5)) return {};
  const auto monitors =
      display.Ask(xcb_randr_get_monitors_reply, xcb_randr_get_monitors(connection, screen.root, 1));
  if (!monitors) return {};
  std::vector<TRect> found;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& monitor = *it.data;
    const TRect area{monitor.x, monitor.y, monitor.width, monitor.height};
    if (area.Width <= 0 || area.Height <= 0) continue;
    if (monitor.primary)
      found.insert(found.begin(), area);
    else
      found.push_back(area);
  }
  return found;
}

}  // namespace

TRect PrimaryMonitor(const Display& display) {
  const std::vector<TRect> monitors = Monitors(display);
  if (!monitors.empty()) return monitors.front();
  const xcb_screen_t& screen = display.Screen();
  return {0, 0, screen.width_in_pixels, screen.height_in_pixels};
}

TDesktop CurrentDesktop(const Display& display) {
  return TDesktop(Monitors(display));
}

}  // namespace vcl::x11
