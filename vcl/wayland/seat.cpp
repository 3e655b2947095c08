/*
 * Decodes the seat's events as they arrive and posts the outcome to the surface's target. A posted
 * call carries the surface, not the target, and looks the target up when it runs, so an event for
 * a surface unregistered meanwhile is dropped. What depends on the moment, such as double clicks
 * and the meaning of a key, is worked out before posting. Keys need a keymap first: until
 * SetKeymap succeeds they are ignored.
 */
#include "vcl/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "vcl/wayland/input_target.h"

namespace vcl::wayland {

namespace {

// As the classic desktop's default: two presses this close make a double click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
constexpr double kDoubleClickReach = 4;
constexpr char kSystemKeymaps[] = "/usr/share/X11/xkb";
// A keymap larger than this is no keymap.
constexpr std::uint32_t kMostKeymapBytes = 1 << 20;

double Fixed(wl_fixed_t value) {
  return wl_fixed_to_double(value);
}

void Enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
  static_cast<Seat*>(data)->PointerEnter(surface, Fixed(x), Fixed(y), serial);
}
void Leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
  static_cast<Seat*>(data)->PointerLeave();
}
void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  static_cast<Seat*>(data)->PointerMotion(Fixed(x), Fixed(y));
}
void Button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
  static_cast<Seat*>(data)->Saw(serial);
  static_cast<Seat*>(data)->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED, serial);
}
// The wheel isn't used, but its events need handlers: libwayland aborts on an event that has none.
void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void Frame(void*, wl_pointer*) {}
void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointer = {Enter, Leave,      Motion,   Button,       Axis,
                                      Frame, AxisSource, AxisStop, AxisDiscrete, nullptr};

// The descriptor belongs to the client whatever comes of the keymap, so it is closed on every
// path. The size is checked before mapping, as mmap refuses a length of zero.
void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 && size <= kMostKeymapBytes) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      // The compositor's keymap ends with a NUL; one that does not is copied and ended.
      const std::string copy(static_cast<const char*>(text), size);
      munmap(text, size);
      static_cast<Seat*>(data)->SetKeymap(copy.c_str());
    }
  }
  close(fd);
}
void KeyEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  static_cast<Seat*>(data)->KeyboardEnter(surface);
}
void KeyLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
  static_cast<Seat*>(data)->KeyboardLeave();
}
void KeyEvent(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
  static_cast<Seat*>(data)->Saw(serial);
  static_cast<Seat*>(data)->Key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void KeyModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                  uint32_t locked, uint32_t group) {
  static_cast<Seat*>(data)->Modifiers(depressed, latched, locked, group);
}
void RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
  static_cast<Seat*>(data)->SetRepeat(rate, delay);
}
const wl_keyboard_listener kKeyboard = {Keymap,   KeyEnter,     KeyLeave,
                                        KeyEvent, KeyModifiers, RepeatInfo};

void SeatName(void*, wl_seat*, const char*) {}

render::PointerButton ButtonOf(std::uint32_t code) {
  switch (code) {
    case BTN_RIGHT:
      return render::PointerButton::Right;
    case BTN_MIDDLE:
      return render::PointerButton::Middle;
    default:
      return render::PointerButton::Left;
  }
}

}  // namespace

// A null seat is allowed: no listener is added, and events come only through the public methods.
// If the context can't be made, SetKeymap returns false and keys stay ignored.
Seat::Seat(wl_seat* seat, Post post, posix::EventLoop& loop)
    : seat_(seat), post_(std::move(post)), loop_(loop) {
  // The compositor's keymap is whole: no rules, no include path, nothing of the
  // environment's. The system's rules serve only a seat that sends no keymap.
  context_ = xkb_context_new(
      xkb_context_flags(XKB_CONTEXT_NO_ENVIRONMENT_NAMES | XKB_CONTEXT_NO_DEFAULT_INCLUDES));
  if (context_) xkb_context_include_path_append(context_, kSystemKeymaps);
  if (seat_) {
    static const wl_seat_listener listener = {Capabilities, SeatName};
    wl_seat_add_listener(seat_, &listener, this);
  }
}

// The repeat timer calls back into this object, so it stops before the keymap and state it uses
// are released.
Seat::~Seat() {
  StopRepeat();
  if (pointer_) wl_pointer_destroy(pointer_);
  if (keyboard_) wl_keyboard_destroy(keyboard_);
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

// Capabilities can be announced more than once, so a device already held is not fetched again.
void Seat::Capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
  auto& self = *static_cast<Seat*>(data);
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self.pointer_) {
    self.pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(self.pointer_, &kPointer, &self);
  }
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !self.keyboard_) {
    self.keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(self.keyboard_, &kKeyboard, &self);
  }
}

void Seat::Register(wl_surface* surface, InputTarget* target) {
  targets_[surface] = target;
}

// The entered surfaces are forgotten too, so later events carry null, for which Target finds
// nothing, rather than a destroyed surface.
void Seat::Unregister(wl_surface* surface) {
  targets_.erase(surface);
  if (pointer_surface_ == surface) pointer_surface_ = nullptr;
  if (keyboard_surface_ == surface) keyboard_surface_ = nullptr;
}

InputTarget* Seat::Target(wl_surface* surface) const {
  const auto it = targets_.find(surface);
  return it == targets_.end() ? nullptr : it->second;
}

// The cursor request must name the serial of this very enter event. Entering then counts as a
// motion, which gives the target the pointer's first place; the surface is set before, since
// PointerMotion captures it.
void Seat::PointerEnter(wl_surface* surface, double x, double y, std::uint32_t serial) {
  pointer_surface_ = surface;
  // A surface gets no image of its own: each one entered is given the arrow.
  if (pointer_ && cursor_) wl_pointer_set_cursor(pointer_, serial, cursor_, 0, 0);
  PointerMotion(x, y);
}

void Seat::PointerLeave() {
  // Kept aside because the member is cleared before the posted call runs.
  wl_surface* surface = pointer_surface_;
  pointer_surface_ = nullptr;
  post_([this, surface] {
    if (InputTarget* target = Target(surface)) target->PointerLeave();
  });
}

void Seat::PointerMotion(double x, double y) {
  x_ = x;
  y_ = y;
  post_([this, surface = pointer_surface_, x, y] {
    if (InputTarget* target = Target(surface)) target->PointerMotion(x, y);
  });
}

void Seat::PointerButton(std::uint32_t code, bool pressed, std::uint32_t serial) {
  bool double_click = false;
  if (pressed) {
    const auto now = std::chrono::steady_clock::now();
    // A press that completed a double click can't begin another: four quick presses in one place
    // give single, double, single, double. The reach is a straight distance, so a shift of (3, 2),
    // about 3.6, still counts and (3, 3), about 4.2, doesn't. Releases leave this state alone.
    double_click = !last_was_double_ && code == last_code_ &&
                   now - last_press_ <= kDoubleClickTime &&
                   std::hypot(x_ - last_x_, y_ - last_y_) <= kDoubleClickReach;
    last_was_double_ = double_click;
    last_code_ = code;
    last_press_ = now;
    last_x_ = x_;
    last_y_ = y_;
  }
  post_([this, surface = pointer_surface_, x = x_, y = y_, code, pressed, double_click, serial] {
    if (InputTarget* target = Target(surface))
      target->PointerButton(x, y, ButtonOf(code), pressed, double_click, serial);
  });
}

void Seat::KeyboardEnter(wl_surface* surface) {
  keyboard_surface_ = surface;
  post_([this, surface] {
    if (InputTarget* target = Target(surface)) target->Focus(true);
  });
}

// The release of a held key may go to another client, so its repeat must end here or it would go
// on typing.
void Seat::KeyboardLeave() {
  StopRepeat();
  wl_surface* surface = keyboard_surface_;
  keyboard_surface_ = nullptr;
  post_([this, surface] {
    if (InputTarget* target = Target(surface)) target->Focus(false);
  });
}

// The new keymap and state are both complete before the old ones are released, so a failure leaves
// the previous keymap working. A null text asks for the system's default.
bool Seat::SetKeymap(const char* text) {
  if (!context_) return false;
  xkb_keymap* keymap =
      text ? xkb_keymap_new_from_string(context_, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                        XKB_KEYMAP_COMPILE_NO_FLAGS)
           : xkb_keymap_new_from_names(context_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return false;
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  return true;
}

// A negative rate becomes 0, no repeat. The upper limit also keeps the interval of 1000 / rate at
// 1 ms or more.
void Seat::SetRepeat(int rate, int delay_ms) {
  // Beyond a thousand a second the loop could not keep up anyway.
  repeat_rate_ = std::clamp(rate, 0, 1000);
  repeat_delay_ms_ = std::clamp(delay_ms, 0, 10000);
}

void Seat::StopRepeat() {
  if (repeat_timer_) loop_.StopTimer(repeat_timer_);
  repeat_timer_ = 0;
  repeating_ = 0;
}

// Any new press ends the running repeat, but a release ends it only for the key that repeats:
// letting go of another key leaves it running. Keys the keymap marks as not repeating, as
// modifiers usually are, are delivered once.
void Seat::Key(std::uint32_t code, bool pressed) {
  if (!state_) return;
  if (pressed || code == repeating_) StopRepeat();
  Deliver(code, pressed);
  if (!pressed || repeat_rate_ == 0 || !xkb_keymap_key_repeats(keymap_, code + 8)) return;
  repeating_ = code;
  // The first timer serves once, for the delay, then stops itself and gives way to the repeating
  // one. With the initial values that is 600 ms, then every 1000 / 25 = 40 ms.
  repeat_timer_ = loop_.StartTimer(std::chrono::milliseconds(repeat_delay_ms_), [this, code] {
    loop_.StopTimer(repeat_timer_);
    Deliver(code, true);
    repeat_timer_ = loop_.StartTimer(std::chrono::milliseconds(1000 / repeat_rate_),
                                     [this, code] { Deliver(code, true); });
  });
}

// Translated now, under the modifiers of this moment, not when the posted call runs. Each repeat
// comes through here again, so it follows a change of modifiers.
void Seat::Deliver(std::uint32_t code, bool pressed) {
  // xkbcommon counts keys as X does: eight above the kernel's codes.
  const posix::KeyPress key = posix::TranslateKey(state_, code + 8);
  post_([this, surface = keyboard_surface_, key, pressed] {
    if (InputTarget* target = Target(surface)) target->Key(key, pressed);
  });
}

// The compositor's masks replace the state's own, so key presses never update it. The group goes
// in as the locked layout, with the depressed and latched layouts at zero.
void Seat::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                     std::uint32_t group) {
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

}  // namespace vcl::wayland
