#include "vcl/x11/monitors.h"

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

}  // namespace vcl::x11
