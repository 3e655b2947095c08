/*
 * Answers two start-up questions without keeping state: whether the environment announces a
 * Wayland session, and which whole scale a textual density asks for.
 */
#include "vcl/posix/desktop.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vcl::posix {

namespace {
constexpr double kUsualDpi = 96;
// Beyond the densest screens made, by far.
constexpr double kMostDpi = 2000;

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads the same as an empty one.
  return value ? value : "";
}
}  // namespace

bool InWaylandSession() {
  return !Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland";
}

int ScaleOfDpi(std::string_view dpi) {
  while (!dpi.empty() && (dpi.front() == ' ' || dpi.front() == '\t')) dpi.remove_prefix(1);
  while (!dpi.empty() && (dpi.back() == ' ' || dpi.back() == '\t')) dpi.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(dpi.data(), dpi.data() + dpi.size(), value);
  if (error != std::errc{} || end != dpi.data() + dpi.size()) return 1;
  // from_chars also accepts "inf" and "nan", hence the finiteness test.
  if (!std::isfinite(value) || value <= 0 || value > kMostDpi) return 1;
  // The threshold is 144: "143.9" gives 1, "144" gives 2.
  return value >= kUsualDpi * 1.5 ? 2 : 1;
}

}  // namespace vcl::posix
