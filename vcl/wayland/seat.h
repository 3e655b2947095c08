#pragma once
// The pointer and the keyboard of the compositor's seat. Each event is handed to the
// target of the surface it concerns, later, from the platform's loop, never from inside
// the connection's dispatch: a handler may run a modal loop of its own.

#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

#include "vcl/posix/event_loop.h"
#include "vcl/render/drawn_window.h"

struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_surface;

namespace vcl::wayland {

class InputTarget;

class Seat {
 public:
  using Post = std::function<void(std::function<void()>)>;
  Seat(wl_seat* seat, Post post, posix::EventLoop& loop);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  void Register(wl_surface* surface, InputTarget* target);
  void Unregister(wl_surface* surface);
  wl_seat* Native() const { return seat_; }

  // What the protocol reports, decoded: the listeners call these, and so does a test
  // that plays a person without a compositor's input devices.
  void PointerEnter(wl_surface* surface, double x, double y, std::uint32_t serial = 0);
  void PointerLeave();
  void PointerMotion(double x, double y);
  void PointerButton(std::uint32_t code, bool pressed, std::uint32_t serial);
  void KeyboardEnter(wl_surface* surface);
  void KeyboardLeave();
  // An evdev key code, as wl_keyboard.key gives it.
  void Key(std::uint32_t code, bool pressed);
  void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                 std::uint32_t group);
  // A keymap as the compositor sends it; without one, the system's default.
  bool SetKeymap(const char* text);
  // A key held down types again after `delay_ms`, then `rate` times a second; the
  // client does it on Wayland. A rate of 0 means no repeat.
  void SetRepeat(int rate, int delay_ms);

  wl_surface* PointerSurface() const { return pointer_surface_; }
  // The serial of the latest key or button event, which a selection must name.
  std::uint32_t LastSerial() const { return last_serial_; }
  void Saw(std::uint32_t serial) { last_serial_ = serial; }
  // The pointer's image over the program's surfaces.
  void SetCursor(wl_surface* cursor) { cursor_ = cursor; }
  wl_surface* KeyboardSurface() const { return keyboard_surface_; }

 private:
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t caps);
  void Deliver(std::uint32_t code, bool pressed);
  void StopRepeat();
  InputTarget* Target(wl_surface* surface) const;

  wl_seat* seat_;
  Post post_;
  posix::EventLoop& loop_;
  int repeat_rate_ = 25, repeat_delay_ms_ = 600;  // until the compositor says
  std::uint32_t repeating_ = 0;
  posix::EventLoop::TimerId repeat_timer_ = 0;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  std::map<wl_surface*, InputTarget*> targets_;
  wl_surface* pointer_surface_ = nullptr;
  wl_surface* cursor_ = nullptr;
  std::uint32_t last_serial_ = 0;
  wl_surface* keyboard_surface_ = nullptr;
  double x_ = 0, y_ = 0;
  // The last press, for double clicks.
  std::uint32_t last_code_ = 0;
  std::chrono::steady_clock::time_point last_press_{};
  double last_x_ = 0, last_y_ = 0;
  bool last_was_double_ = false;
};

}  // namespace vcl::wayland
