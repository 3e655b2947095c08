// Qt tries the platforms QT_QPA_PLATFORM lists in turn ("wayland;xcb", names in any case,
// options after a colon); unset, those of DefaultPlatforms. Only a display server shows the
// program's windows: any other platform Qt would come to ends the program before Qt loads
// it. A display that takes the connection and never answers would hold Qt's start-up for
// ever, so each is asked first, within a few seconds. Qt is then given the one platform
// that answered.

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "vcl/qt/environment.h"

namespace vcl::qt {

namespace {

constexpr auto kAnswerWithin = std::chrono::seconds(5);

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Ends the program with `line` unless it is destroyed within `limit`.
class Deadline {
 public:
  Deadline(std::chrono::seconds limit, const char* line)
      : watchdog_([this, limit, line] {
          std::unique_lock lock(mutex_);
          if (!met_.wait_for(lock, limit, [this] { return done_; })) {
            std::fputs(line, stderr);
            std::_Exit(1);  // the thread that waits for the display cannot be stopped
          }
        }) {}
  ~Deadline() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    met_.notify_one();
    watchdog_.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable met_;
  bool done_ = false;
  std::thread watchdog_;
};

bool X11Answers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answered = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answered;
}

void Quiet(const char*, va_list) {}

// A descriptor handed over by the compositor serves one connection only: Qt's.
bool HandedOver() {
  return !Env("WAYLAND_SOCKET").empty();
}

bool WaylandAnswers() {
  if (HandedOver()) return true;
  wl_log_set_handler_client(Quiet);  // its complaints are no line of the program's
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_display_disconnect(display);
  return answered;
}

// In a Wayland session the X server the compositor runs for older programs, where it
// runs one, is asked first: there an override-redirect window of clear pixels lies above
// every window on every output, panels included, takes every click from the Wayland
// windows beneath and changes nothing on screen. A compositor's own full-screen windows
// cover one output each at best, show black beneath on some (GNOME's) and change the
// panels' look on others (KDE's).
std::string DefaultPlatforms() {
  if (!InWaylandSession()) return "xcb";
  return Env("DISPLAY").empty() || HandedOver() ? "wayland;xcb" : "xcb;wayland";
}

struct Choice {
  std::string platform;  // as QT_QPA_PLATFORM names it
  std::string refusal;   // or the line that ends the program
};

Choice Pick(std::string_view platforms) {
  while (!platforms.empty()) {
    const std::size_t end = platforms.find(';');
    const std::string_view entry = platforms.substr(0, end);
    platforms = end == std::string_view::npos ? std::string_view{} : platforms.substr(end + 1);
    std::string name(entry.substr(0, entry.find(':')));
    if (name.empty()) continue;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "xcb") {
      if (X11Answers()) return {std::string(entry), {}};
    } else if (name == "wayland" || name.starts_with("wayland-")) {
      if (WaylandAnswers()) return {std::string(entry), {}};
    } else {
      return {{}, "jestro: cannot show windows on the platform \"" + std::string(entry) + "\"\n"};
    }
  }
  return {{}, "jestro: cannot open the display\n"};
}

}  // namespace

bool InWaylandSession() {
  return !Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland";
}

void ChooseDisplay() {
  Choice choice;
  {
    const Deadline deadline(kAnswerWithin, "jestro: the display does not answer\n");
    std::string platforms = Env("QT_QPA_PLATFORM");
    if (platforms.empty()) platforms = DefaultPlatforms();
    choice = Pick(platforms);
  }
  if (!choice.refusal.empty()) {
    std::fputs(choice.refusal.c_str(), stderr);
    std::exit(1);
  }
  setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
}

}  // namespace vcl::qt
