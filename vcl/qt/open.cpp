// Opening the display: check it first, since Qt aborts when it cannot connect.

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vcl/qt/qt_backend.h"
#include "vcl/qt/qt_platform.h"

namespace vcl::qt {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool X11Reachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool usable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return usable;
}

bool WaylandReachable() {
  std::string socket = Env("WAYLAND_DISPLAY");
  if (socket.empty()) return false;
  if (socket.front() != '/') socket = Env("XDG_RUNTIME_DIR") + "/" + socket;
  struct stat info {};
  return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool Reachable(std::string_view plugin) {
  if (plugin == "xcb") return X11Reachable();
  if (plugin == "wayland" || plugin.starts_with("wayland-")) return WaylandReachable();
  return true;  // offscreen, vnc and the like need no display server
}

// Qt tries the plugins of QT_QPA_PLATFORM in turn ("wayland;xcb"), else xcb.
bool DisplayUsable() {
  std::string plugins = Env("QT_QPA_PLATFORM");
  if (plugins.empty()) plugins = "xcb";
  std::string_view rest = plugins;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    entry = entry.substr(0, entry.find(':'));  // options such as "offscreen:size=..."
    if (!entry.empty() && Reachable(entry)) return true;
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return false;
}

// Left to itself Qt reaches past the display into the desktop session: the
// session manager, the accessibility bridge and portals over the session bus
// (whose autolaunch may even start a bus daemon), an input-method daemon or the
// user's compose file, and the desktop's theme with the user's settings. The
// program needs none of them.
void KeepToTheDisplay() {
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  setenv("QT_IM_MODULE", "none", 1);
  for (const char* name : {"SESSION_MANAGER", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP",
                           "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
    unsetenv(name);
}

}  // namespace

std::unique_ptr<vcl::Platform> Open(int&, char**) {
  if (!DisplayUsable()) {
    std::fputs("jestro: cannot open the display\n", stderr);
    std::exit(1);
  }
  KeepToTheDisplay();
  return std::make_unique<QtPlatform>();
}

}  // namespace vcl::qt
