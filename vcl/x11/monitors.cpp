/*
 * Answers where windows may stand from the display's monitor list, falling back to the whole area
 * where a rectangle is needed and the list gives none.
 */
#include "vcl/x11/monitors.h"

#include <algorithm>
#include <utility>

#include "vcl/x11/display.h"

namespace vcl::x11 {

TRect PrimaryMonitor(const Display& display) {
  const std::vector<TRect>& monitors = display.Monitors();
  if (!monitors.empty()) return monitors.front();
  const xcb_screen_t& screen = display.Screen();
  return {0, 0, screen.width_in_pixels, screen.height_in_pixels};
}

TDesktop CurrentDesktop(const Display& display) {
  return TDesktop(display.Monitors());
}

TDesktop DesktopWithin(const Display& display, TSize size) {
  std::vector<TRect> within;
  for (const TRect& monitor : display.Monitors()) {
    const int left = std::max(monitor.Left, 0), top = std::max(monitor.Top, 0);
    const int right = std::min(monitor.Left + monitor.Width, size.Width);
    const int bottom = std::min(monitor.Top + monitor.Height, size.Height);
    // With a root 2560 wide, a monitor at 1920 of width 1920 is cut to 640; with a root 1920 wide,
    // right equals left and it is dropped.
    if (right > left && bottom > top) within.push_back({left, top, right - left, bottom - top});
  }
  if (within.empty()) within.push_back({0, 0, size.Width, size.Height});
  return TDesktop(std::move(within));
}

}  // namespace vcl::x11
