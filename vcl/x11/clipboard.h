#pragma once
// The text the user copied, handed out as the X clipboard's owner (UTF-8 or Latin-1),
// until another program takes the clipboard.

#include <xcb/xcb.h>

#include <string>

namespace vcl::x11 {

class Display;

class Clipboard {
 public:
  // `owner` is a window of ours that lives as long as the program.
  Clipboard(const Display& display, xcb_window_t owner);

  void Set(std::string text);
  // A request for the clipboard, or the news that another program took it: consumed.
  bool Handle(const xcb_generic_event_t& event);

 private:
  void Answer(const xcb_selection_request_event_t& request);

  const Display& display_;
  xcb_window_t owner_;
  std::string text_;
};

}  // namespace vcl::x11
