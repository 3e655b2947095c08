// A plain X window that logs every click, key and focus change it receives,
// one line each on stdout, so a test can tell whether input reached it.
//
//   clicklog [--title T] [--geometry WxH+X+Y] [--color RRGGBB] [--display D]
//            [--override-redirect] [--keep-above]
//
// --override-redirect makes it a window no window manager handles, as a menu is;
// --keep-above raises it again whenever another window is stacked or mapped, as a
// program does that keeps itself on top without a window manager.
//
// Prints "ready <window id>" once the window is exposed, then lines like
//   press 1 120 80      (button, root x, root y)
//   release 1 120 80
//   key 36
//   focus in | focus out
//   raise               (--keep-above went back on top)
// The window is filled with its colour and a black cross, so screenshots show it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
  std::string title = "clicklog";
  unsigned width = 400, height = 300;
  int x = 0, y = 0;
  unsigned long color = 0x3a8fd0;
  const char* display = nullptr;
  bool override_redirect = false;
  bool keep_above = false;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--override-redirect") {
      options.override_redirect = true;
      continue;
    }
    if (flag == "--keep-above") {
      options.keep_above = true;
      continue;
    }
    if (++i == argc) return false;
    const char* value = argv[i];
    if (flag == "--title") {
      options.title = value;
    } else if (flag == "--geometry") {
      if (std::sscanf(value, "%ux%u+%d+%d", &options.width, &options.height, &options.x,
                      &options.y) != 4)
        return false;
    } else if (flag == "--color") {
      options.color = std::strtoul(value, nullptr, 16);
    } else if (flag == "--display") {
      options.display = value;
    } else {
      return false;
    }
  }
  return true;
}

void SetTitle(Display* display, Window window, const std::string& title) {
  XStoreName(display, window, title.c_str());
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

void Paint(Display* display, Window window, GC gc, const Options& options) {
  const int w = static_cast<int>(options.width), h = static_cast<int>(options.height);
  XSetForeground(display, gc, options.color);
  XFillRectangle(display, window, gc, 0, 0, options.width, options.height);
  XSetForeground(display, gc, 0);
  XDrawLine(display, window, gc, 0, 0, w - 1, h - 1);
  XDrawLine(display, window, gc, 0, h - 1, w - 1, 0);
}

void Log(const char* format, auto... args) {
  std::printf(format, args...);
  std::fflush(stdout);
}

void KeepAbove(Display* display, Window window) {
  XRaiseWindow(display, window);
  Log("%s\n", "raise");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: clicklog [--title T] [--geometry WxH+X+Y] [--color RRGGBB] [--display D] "
                 "[--override-redirect] [--keep-above]\n");
    return 2;
  }
  Display* display = XOpenDisplay(options.display);
  if (!display) {
    std::fprintf(stderr, "clicklog: cannot open display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), options.x, options.y, options.width,
                          options.height, 0, 0, options.color);
  SetTitle(display, window, options.title);
  if (options.override_redirect) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
  }
  const Window root = RootWindow(display, screen);
  // Only --keep-above watches the root, so only it gets events from there.
  if (options.keep_above) XSelectInput(display, root, SubstructureNotifyMask);
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = options.x;
  hints.y = options.y;
  hints.width = static_cast<int>(options.width);
  hints.height = static_cast<int>(options.height);
  XSetWMNormalHints(display, window, &hints);
  XSelectInput(display, window,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | FocusChangeMask |
                   StructureNotifyMask);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XMapWindow(display, window);

  bool ready = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case Expose:
        if (event.xexpose.count == 0) Paint(display, window, gc, options);
        if (!ready) {
          XSync(display, False);
          Log("ready 0x%lx\n", window);
          ready = true;
        }
        break;
      case MapNotify:
        if (event.xmap.event == root && event.xmap.window != window) KeepAbove(display, window);
        break;
      case ConfigureNotify:
        if (event.xconfigure.event == root) {
          if (event.xconfigure.window != window) KeepAbove(display, window);
          break;
        }
        options.width = static_cast<unsigned>(event.xconfigure.width);
        options.height = static_cast<unsigned>(event.xconfigure.height);
        break;
      case ButtonPress:
      case ButtonRelease:
        Log("%s %u %d %d\n", event.type == ButtonPress ? "press" : "release", event.xbutton.button,
            event.xbutton.x_root, event.xbutton.y_root);
        break;
      case KeyPress:
        Log("key %u\n", event.xkey.keycode);
        break;
      case FocusIn:
      case FocusOut:
        if (event.xfocus.mode == NotifyNormal)
          Log("focus %s\n", event.type == FocusIn ? "in" : "out");
        break;
      default:
        break;
    }
  }
}
