// The yardstick for start-up: the least an X client does to put a painted window on
// the screen. It maps one window of the setup window's size titled "Bare" and fills it
// with #336699 on every expose, then waits until it is killed.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "setup_geometry.h"

int main(int argc, char** argv) {
  const SetupGeometry setup = ReadSetupGeometry(argc, argv);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("bare_window: cannot open the display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  // No background: the server must not paint it for us, the client does on expose.
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  const Window window = XCreateWindow(display, RootWindow(display, screen), 100, 100, setup.width,
                                      setup.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "Bare");

  XColor colour{};
  colour.red = 0x3333;
  colour.green = 0x6666;
  colour.blue = 0x9999;
  XAllocColor(display, DefaultColormap(display, screen), &colour);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, colour.pixel);

  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XFillRectangle(display, window, gc, 0, 0, setup.width, setup.height);
      XFlush(display);
    }
  }
}
