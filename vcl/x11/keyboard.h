#pragma once
// The core keyboard through the XKB extension and xkbcommon: its keymap and state,
// kept in step with the server's, so keys mean what the user's layout says.

#include <xcb/xcb.h>

#include "vcl/posix/keymap.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace vcl::x11 {

class Display;

class Keyboard {
 public:
  explicit Keyboard(const Display& display);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The XKB event (a new keymap, a state change) was this keyboard's: consumed.
  bool Handle(const xcb_generic_event_t& event);
  // Reads the keymap if it has not been read: a few round trips the first window need
  // not wait for.
  void Ready();
  posix::KeyPress Press(xcb_keycode_t keycode);

 private:
  void Load();

  const Display& display_;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  int device_ = -1;
  std::uint8_t first_event_ = 0;
};

}  // namespace vcl::x11
