#include "vcl/qt/wayland_globals.h"

#include <wayland-client.h>

#include <algorithm>

namespace vcl::qt {

namespace {

void Announced(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  static_cast<std::vector<std::string>*>(data)->emplace_back(interface);
}

void Removed(void*, wl_registry*, uint32_t) {}

}  // namespace

std::vector<std::string> WaylandGlobals() {
  std::vector<std::string> globals;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return globals;
  static const wl_registry_listener listener = {Announced, Removed};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &globals);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return globals;
}

bool Offers(const std::vector<std::string>& globals, const char* interface) {
  return std::find(globals.begin(), globals.end(), interface) != globals.end();
}

bool FullScreenShowsDesktop(const std::vector<std::string>& globals) {
  return Offers(globals, "org_kde_plasma_shell");
}

}  // namespace vcl::qt
