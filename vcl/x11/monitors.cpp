#include "vcl/x11/monitors.h"

#include <xcb/randr.h>

#include "vcl/x11/display.h"

namespace vcl::x11 {

TRect PrimaryMonitor(const Display& display) {
  const xcb_screen_t& screen = display.Screen();
  const TRect whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
  xcb_connection_t* connection = display.Connection();
  const xcb_query_extension_reply_t* randr = nullptr;
  {
    const posix::DisplayWait wait;
    randr = xcb_get_extension_data(connection, &xcb_randr_id);
  }
  if (!randr || !randr->present) return whole;
  const auto version =
      display.Ask(xcb_randr_query_version_reply, xcb_randr_query_version(connection, 1, 5));
  if (!version || (version->major_version == 1 && version->minor_version < 5)) return whole;
  const auto monitors =
      display.Ask(xcb_randr_get_monitors_reply, xcb_randr_get_monitors(connection, screen.root, 1));
  if (!monitors) return whole;
  TRect first{};
  for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& monitor = *it.data;
    const TRect area{monitor.x, monitor.y, monitor.width, monitor.height};
    if (area.Width <= 0 || area.Height <= 0) continue;
    if (monitor.primary) return area;
    if (first.Width == 0) first = area;
  }
  return first.Width > 0 ? first : whole;
}

}  // namespace vcl::x11
