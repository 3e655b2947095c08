#pragma once
// Where the primary monitor stands on the X screen, through RandR.

#include <vector>

#include "vcl/monitors.h"
#include "vcl/types.h"

namespace vcl::x11 {

class Display;

// In device pixels. With RandR unable to name a monitor (every output off, or no
// RandR at all) the whole X screen stands in for it.
TRect PrimaryMonitor(const Display& display);
// Every monitor of the X screen, the primary first, in device pixels: what the rules of
// where a window may stand work on.
TDesktop CurrentDesktop(const Display& display);
// The monitors as far as they lie on a root just resized to `size` (RandR may still list
// a monitor it has lost); the root itself when none does.
TDesktop DesktopWithin(const Display& display, TSize size);

}  // namespace vcl::x11
