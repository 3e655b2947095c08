#pragma once
// The display the program shows its windows on, chosen once at start. Outside a Wayland
// session: the X server. In one, what the compositor offers decides: the compositor
// itself where it is the better place for the cover (the layer shell, without GNOME's
// or Plasma's shell), else the session's X server. An X server that fails, or has not
// answered within 5 s (one started on demand may be slow), leaves the compositor,
// never an exit. Ends the program with one line when neither can be had.

#include <memory>

#include "vcl/platform.h"

std::unique_ptr<vcl::Platform> OpenDisplay();
