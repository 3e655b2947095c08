#pragma once
// Where a window may stand on a desktop of one or more monitors: the rules every
// backend shares. Rectangles are in desktop pixels and give a window's outer
// frame. The forms' screen coordinates start at the primary monitor's top-left,
// as on the classic desktop, wherever that monitor lies on the desktop.

#include <vector>

#include "vcl/types.h"

namespace vcl {

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

class TDesktop {
 public:
  // The primary monitor first. None when the display knows of no monitor: then
  // every window stands where it is asked to.
  explicit TDesktop(std::vector<TRect> monitors) : monitors_(std::move(monitors)) {}

  // A form's screen coordinates on the desktop, and back.
  TPoint FromScreen(TPoint screen) const;
  TPoint ToScreen(TPoint desktop) const;

  // The monitor the frame overlaps most or, on none, lies closest to; the primary
  // wins a tie.
  TRect NearestMonitor(const TRect& frame) const;
  // Whether the frame can be reached: it lies on the monitors whole, or it stands
  // where Fitted puts it.
  bool InReach(const TRect& frame) const;
  // The frame moved into its nearest monitor as little as it takes. On a monitor
  // too small for it, the title bar and the close box come first: the top edge
  // goes to the monitor's top, the right edge to its right.
  TRect Fitted(const TRect& frame) const;

 private:
  bool Covered(const TRect& frame) const;

  std::vector<TRect> monitors_;
};

}  // namespace vcl
