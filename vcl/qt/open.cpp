// Opening the display: the environment settled and the display checked first, since Qt
// aborts when it cannot connect and hangs when the display never answers.

#include <cstdlib>
#include <initializer_list>

#include "vcl/job_control.h"
#include "vcl/qt/environment.h"
#include "vcl/qt/qt_backend.h"
#include "vcl/qt/qt_platform.h"

namespace vcl::qt {

namespace {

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
  IgnoreJobControlStops();
  GuardStandardStreams();
  SettleRuntimeDir();
  ChooseDisplay();
  KeepToTheDisplay();
  return std::make_unique<QtPlatform>();
}

std::unique_ptr<vcl::Platform> OpenOffscreen() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  KeepToTheDisplay();
  return std::make_unique<QtPlatform>();
}

}  // namespace vcl::qt
