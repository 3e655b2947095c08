// Starts a program and follows its windows from outside, like a person with a stopwatch
// and a mouse: a script of steps run in order, each printing, once done, its name and the
// milliseconds since the program was started.
//
// usage: paint_probe [--timeout S] STEP... -- PROGRAM [ARGS...]
//   map TITLE            until a window titled TITLE is mapped; it becomes the current window
//   pixel X Y RRGGBB[,RRGGBB...]
//                        until the current window's pixel at client X,Y has one of the colours
//   click X Y            a left click at client X,Y of the current window
//   dblclick X Y         a left double click there
//   change X Y W H MS    MS after the previous step, takes that area of the current window,
//                        then waits until it looks different
//   sleep MS
//   kill                 ends the program (SIGTERM) and waits for it
// The first line printed is "pid <pid>"; the program's own output goes elsewhere, so the
// reader sees the end of this pipe when the probe ends. The program is left running after
// the last step unless killed; a failed step kills it and prints one line saying why.
// Exit codes: 0 all steps done, 1 usage or no display, 2 a step waited longer than the
// timeout (default 120 s; a change's delay does not count), 3 the program
// ended before its time. Needs a TrueColor screen of depth 24.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int IgnoreXErrors(Display*, XErrorEvent*) {
  // Windows come and go while they are looked at; a failed look is simply retried.
  return 0;
}

[[noreturn]] void Usage() {
  std::fputs("usage: paint_probe [--timeout S] STEP... -- PROGRAM [ARGS...]\n", stderr);
  std::exit(1);
}

class Probe {
 public:
  Probe(Display* display, double timeout_s)
      : display_(display),
        root_(DefaultRootWindow(display)),
        timeout_(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_s))),
        net_wm_name_(XInternAtom(display, "_NET_WM_NAME", False)) {
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }

  void Spawn(char** argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    start_ = last_ = Clock::now();
    const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
      std::fprintf(stderr, "paint_probe: cannot start %s: %s\n", argv[0], std::strerror(failed));
      std::exit(1);
    }
    std::printf("pid %d\n", pid_);
    std::fflush(stdout);
  }

  void Map(const std::string& title) {
    WaitUntil("a window titled \"" + title + "\" mapped", [&] {
      for (const auto& [window, state] : windows_)
        if (state.mapped && state.title == title) {
          current_ = window;
          return true;
        }
      return false;
    });
    Done("map");
  }

  void Pixel(int x, int y, const std::vector<unsigned long>& colours) {
    unsigned long seen = 0;
    WaitUntil(
        [&] {
          return "the pixel at " + std::to_string(x) + "," + std::to_string(y) +
                 " to show an awaited colour (saw " + Hex(seen) + ")";
        },
        [&] {
          seen = PixelAt(x, y);
          return std::find(colours.begin(), colours.end(), seen) != colours.end();
        });
    Done("pixel");
  }

  void Click(int x, int y, int times) {
    int root_x = 0, root_y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, current_, root_, x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(display_, -1, root_x, root_y, 0);
    for (int i = 0; i < times; ++i) {
      if (i > 0) std::this_thread::sleep_for(milliseconds(40));
      XTestFakeButtonEvent(display_, 1, True, 0);
      XTestFakeButtonEvent(display_, 1, False, 0);
      XSync(display_, False);
    }
    Done(times == 1 ? "click" : "dblclick");
  }

  void Change(int x, int y, unsigned width, unsigned height, int after_ms) {
    const auto at = last_ + milliseconds(after_ms);
    // The moment only has to fall between two changes: no need to look often.
    WaitUntil(
        "the change's delay", [&] { return Clock::now() >= at; }, at + timeout_, milliseconds(5));
    std::string before;
    WaitUntil("the area readable", [&] { return !(before = Area(x, y, width, height)).empty(); });
    WaitUntil("the area changed", [&] {
      const std::string now = Area(x, y, width, height);
      return !now.empty() && now != before;
    });
    Done("change");
  }

  void Sleep(int ms) {
    std::this_thread::sleep_for(milliseconds(ms));
    Done("sleep");
  }

  // SIGTERM, as a session's end sends it; SIGKILL if the program is still there after the
  // timeout.
  void Kill() {
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + timeout_;
    while (waitpid(pid_, nullptr, WNOHANG) != pid_) {
      if (Clock::now() > deadline)
        Fail(2, "timed out waiting for", "the program to end on SIGTERM");
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    pid_ = 0;
    Done("kill");
  }

 private:
  struct Tracked {
    bool mapped = false;
    std::string title;
  };

  template <class Awaited, class Predicate>
  void WaitUntil(const Awaited& awaited, Predicate done) {
    WaitUntil(awaited, done, Clock::now() + timeout_);
  }

  // Wakes on the next event, else looks again after the pause: a fifth of a millisecond
  // unless told otherwise. `awaited` names what is waited for (or what was last seen), for
  // the one line a failure prints.
  template <class Awaited, class Predicate>
  void WaitUntil(const Awaited& awaited, Predicate done, Clock::time_point deadline,
                 Clock::duration pause = std::chrono::microseconds(200)) {
    const auto pause_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(pause).count();
    const timespec interval{pause_ns / 1'000'000'000, pause_ns % 1'000'000'000};
    for (;;) {
      Pump();
      if (done()) return;
      if (Clock::now() > deadline) Fail(2, "timed out waiting for", awaited);
      if (pid_ && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        Fail(3, "the program ended while waiting for", awaited);
      }
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      ppoll(&connection, 1, &interval, nullptr);
    }
  }

  void Pump() {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      switch (event.type) {
        case CreateNotify:
          if (event.xcreatewindow.parent == root_) Track(event.xcreatewindow.window);
          break;
        case MapNotify:
          if (auto it = windows_.find(event.xmap.window); it != windows_.end())
            it->second.mapped = true;
          break;
        case UnmapNotify:
          if (auto it = windows_.find(event.xunmap.window); it != windows_.end())
            it->second.mapped = false;
          break;
        case PropertyNotify:
          if (auto it = windows_.find(event.xproperty.window); it != windows_.end())
            it->second.title = Title(event.xproperty.window);
          break;
        case DestroyNotify:
          windows_.erase(event.xdestroywindow.window);
          break;
      }
    }
  }

  // Follows a new top-level window itself: a window manager reparents it, so the root
  // would not see its later maps and unmaps.
  void Track(Window window) {
    XSelectInput(display_, window, StructureNotifyMask | PropertyChangeMask);
    Tracked& state = windows_[window];
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes))
      state.mapped = attributes.map_state != IsUnmapped;
    state.title = Title(window);
  }

  std::string Title(Window window) {
    for (Atom name : {net_wm_name_, Atom(XA_WM_NAME)}) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, rest = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, window, name, 0, 256, False, AnyPropertyType, &type, &format,
                             &count, &rest, &data) == Success &&
          data) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (format == 8) return title;
      }
    }
    return {};
  }

  unsigned long PixelAt(int x, int y) {
    XImage* image = XGetImage(display_, current_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
  }

  std::string Area(int x, int y, unsigned width, unsigned height) {
    XImage* image = XGetImage(display_, current_, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return {};
    std::string bytes(image->data, std::size_t(image->bytes_per_line) * height);
    XDestroyImage(image);
    return bytes;
  }

  // Ends the program too: nobody else would, and it would hold on to the display.
  template <class Awaited>
  [[noreturn]] void Fail(int code, const char* what, const Awaited& awaited) {
    std::string description;
    if constexpr (std::is_invocable_v<Awaited>)
      description = awaited();
    else
      description = awaited;
    std::fprintf(stderr, "paint_probe: %s %s\n", what, description.c_str());
    if (pid_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::exit(code);
  }

  static std::string Hex(unsigned long rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06lx", rgb);
    return text;
  }

  void Done(const char* step) {
    last_ = Clock::now();
    const std::chrono::duration<double, std::milli> elapsed = last_ - start_;
    std::printf("%s %.3f\n", step, elapsed.count());
    std::fflush(stdout);
  }

  Display* display_;
  Window root_;
  Clock::duration timeout_;
  Atom net_wm_name_;
  std::map<Window, Tracked> windows_;
  Window current_ = 0;
  pid_t pid_ = 0;
  Clock::time_point start_, last_;
};

int Int(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end) Usage();
  return int(value);
}

// "c0c0c0,808080" -> both colours.
std::vector<unsigned long> Colours(const char* text) {
  std::vector<unsigned long> colours;
  for (const char* at = text;; ++at) {
    char* end = nullptr;
    colours.push_back(std::strtoul(at, &end, 16));
    if (end == at || (*end && *end != ',')) Usage();
    if (!*end) return colours;
    at = end;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv + 1, argv + argc);
  double timeout_s = 120;
  if (args.size() >= 2 && std::strcmp(args[0], "--timeout") == 0) {
    timeout_s = std::atof(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  std::size_t separator = 0;
  while (separator < args.size() && std::strcmp(args[separator], "--") != 0) ++separator;
  if (separator + 1 >= args.size()) Usage();

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("paint_probe: cannot open the display\n", stderr);
    return 1;
  }
  Probe probe(display, timeout_s);
  std::vector<char*> program(args.begin() + long(separator) + 1, args.end());
  program.push_back(nullptr);
  probe.Spawn(program.data());

  // Reads a step's operands, failing on a short script.
  std::size_t at = 0;
  auto next = [&]() -> char* {
    if (at >= separator) Usage();
    return args[at++];
  };
  while (at < separator) {
    const std::string step = next();
    if (step == "map") {
      probe.Map(next());
    } else if (step == "pixel") {
      const int x = Int(next()), y = Int(next());
      probe.Pixel(x, y, Colours(next()));
    } else if (step == "click" || step == "dblclick") {
      const int x = Int(next()), y = Int(next());
      probe.Click(x, y, step == "click" ? 1 : 2);
    } else if (step == "change") {
      const int x = Int(next()), y = Int(next());
      const auto width = unsigned(Int(next())), height = unsigned(Int(next()));
      probe.Change(x, y, width, height, Int(next()));
    } else if (step == "sleep") {
      probe.Sleep(Int(next()));
    } else if (step == "kill") {
      probe.Kill();
    } else {
      Usage();
    }
  }
  XCloseDisplay(display);
  return 0;
}
