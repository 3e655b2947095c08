#include "vcl/monitors.h"

#include <algorithm>
#include <cstdint>

namespace vcl {

namespace {

int Right(const TRect& r) {
  return r.Left + r.Width;
}
int Bottom(const TRect& r) {
  return r.Top + r.Height;
}

std::int64_t Overlap(const TRect& a, const TRect& b) {
  const std::int64_t width = std::min(Right(a), Right(b)) - std::max(a.Left, b.Left);
  const std::int64_t height = std::min(Bottom(a), Bottom(b)) - std::max(a.Top, b.Top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The squared length of the shortest step from one rectangle to the other.
std::int64_t GapSquared(const TRect& a, const TRect& b) {
  const std::int64_t dx = std::max({0, b.Left - Right(a), a.Left - Right(b)});
  const std::int64_t dy = std::max({0, b.Top - Bottom(a), a.Top - Bottom(b)});
  return dx * dx + dy * dy;
}

// Along one axis: inside [low, low + room) if it fits, else from `low` when it
// is the leading edge that must show, or up to the far end when it is the other.
int Fit(int at, int length, int low, int room, bool lead_with_low) {
  if (length > room) return lead_with_low ? low : low + room - length;
  return std::clamp(at, low, low + room - length);
}

}  // namespace

TPoint TDesktop::FromScreen(TPoint screen) const {
  if (monitors_.empty()) return screen;
  return {monitors_.front().Left + screen.X, monitors_.front().Top + screen.Y};
}

TPoint TDesktop::ToScreen(TPoint desktop) const {
  if (monitors_.empty()) return desktop;
  return {desktop.X - monitors_.front().Left, desktop.Y - monitors_.front().Top};
}

TRect TDesktop::NearestMonitor(const TRect& frame) const {
  if (monitors_.empty()) return frame;
  const TRect* best = &monitors_.front();
  std::int64_t best_overlap = Overlap(frame, *best);
  std::int64_t best_gap = GapSquared(frame, *best);
  for (const TRect& monitor : monitors_) {
    const std::int64_t overlap = Overlap(frame, monitor);
    const std::int64_t gap = GapSquared(frame, monitor);
    if (overlap > best_overlap || (best_overlap == 0 && overlap == 0 && gap < best_gap)) {
      best = &monitor;
      best_overlap = overlap;
      best_gap = gap;
    }
  }
  return *best;
}

bool TDesktop::InReach(const TRect& frame) const {
  return monitors_.empty() || Covered(frame) || Fitted(frame) == frame;
}

TRect TDesktop::Fitted(const TRect& frame) const {
  if (monitors_.empty()) return frame;
  const TRect monitor = NearestMonitor(frame);
  return {Fit(frame.Left, frame.Width, monitor.Left, monitor.Width, false),
          Fit(frame.Top, frame.Height, monitor.Top, monitor.Height, true), frame.Width,
          frame.Height};
}

// Whether the monitors together cover every pixel of the frame. The monitors'
// edges cut the frame into cells that each lie wholly inside or outside each
// monitor: a cell's first pixel tells which.
bool TDesktop::Covered(const TRect& frame) const {
  if (frame.Width <= 0 || frame.Height <= 0) return false;
  std::vector<int> xs{frame.Left, Right(frame)};
  std::vector<int> ys{frame.Top, Bottom(frame)};
  for (const TRect& monitor : monitors_) {
    for (const int x : {monitor.Left, Right(monitor)})
      if (x > frame.Left && x < Right(frame)) xs.push_back(x);
    for (const int y : {monitor.Top, Bottom(monitor)})
      if (y > frame.Top && y < Bottom(frame)) ys.push_back(y);
  }
  std::ranges::sort(xs);
  std::ranges::sort(ys);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;
      if (std::ranges::none_of(monitors_, [&](const TRect& m) { return m.Contains(xs[i], ys[j]); }))
        return false;
    }
  return true;
}

}  // namespace vcl
