#pragma once
// What the desktop is, decided once at start from the environment and the display's
// first answers, and handed to the backend as one record: nothing probes it again.

#include <string_view>
#include <vector>

namespace vcl::posix {

enum class Protocol { X11, Wayland };

struct Desktop {
  Protocol protocol = Protocol::X11;
  // The session announces a Wayland compositor (WAYLAND_DISPLAY, XDG_SESSION_TYPE).
  bool wayland_session = false;
  // X11: the server is a Wayland compositor's (it names itself so), which shows only
  // windows with pixels and always composites them.
  bool x_server_of_wayland = false;
  // X11, by screen number: a compositing manager draws the screen, so clear pixels show
  // what lies beneath.
  std::vector<bool> composited;
  // Wayland: what the compositor offers.
  bool layer_shell = false;
  bool server_side_frames = false;
  // Device pixels per layout pixel: 1, or 2 on a screen of twice the usual density.
  int scale = 1;
};

// From the environment alone.
bool InWaylandSession();

// The scale a screen density in dots per inch asks for (Xft.dpi), as text: 2 from
// 1.5 times the usual 96 on, else 1. Anything that is no sensible density (0, nan,
// negative, absurd, not a number) means 1.
int ScaleOfDpi(std::string_view dpi);

}  // namespace vcl::posix
