/*
 * Turns key codes into key presses through an xkbcommon state that mirrors the server's.
 * Construction only sets up the extension and subscribes to its events; the keymap is read on the
 * first Ready or Press, or earlier if a keymap event arrives. From then on Handle keeps the state
 * in step: a new keyboard or map rebuilds keymap and state together, a state change updates the
 * state in place.
 */
#include "vcl/x11/keyboard.h"

#define explicit explicit_  // a field name in xkb.h
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include "vcl/x11/display.h"

namespace vcl::x11 {

namespace {
// The extension absent, or the keyboard or its keymap unreadable through it.
constexpr char kNoKeyboard[] = "jestro: the display has no usable keyboard";

// The part of every XKB event that says which kind it is.
struct XkbEventHead {
  std::uint8_t response_type;
  std::uint8_t xkb_type;
  std::uint16_t sequence;
  xcb_timestamp_t time;
  std::uint8_t device;
};
}  // namespace

Keyboard::Keyboard(const Display& display) : display_(display) {
  xcb_connection_t* connection = display.Connection();
  std::uint8_t first_event = 0;
  {
    const posix::DisplayWait wait;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &first_event, nullptr))
      Refuse(kNoKeyboard);
    device_ = xkb_x11_get_core_keyboard_device_id(connection);
  }
  first_event_ = first_event;
  // The keymap comes from the server, so no include paths or environment names are needed to build
  // one.
  context_ = xkb_context_new(
      xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  // The device id is -1 when the server could not be asked for it.
  if (!context_ || device_ < 0) Refuse(kNoKeyboard);
  const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                               XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  const std::uint16_t map_parts =
      XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
      XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
      XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  // The mask is passed both as the events affected and as those selected in full, with none
  // cleared.
  xcb_xkb_select_events(connection, xcb_xkb_device_spec_t(device_), events, 0, events, map_parts,
                        map_parts, nullptr);
}

Keyboard::~Keyboard() {
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

// Builds the new keymap and state before letting go of the old pair, so a failed reload leaves the
// keyboard working.
void Keyboard::Load() {
  const posix::DisplayWait wait;
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, display_.Connection(), device_,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS);
  xkb_state* state =
      keymap ? xkb_x11_state_new_from_device(keymap, display_.Connection(), device_) : nullptr;
  // A broken connection also gives null above, so it is checked before null is taken to mean an
  // unusable keymap.
  display_.CheckAlive();
  if (!state) {
    // Not null when only the state failed; unref accepts null too.
    xkb_keymap_unref(keymap);
    if (!state_) Refuse(kNoKeyboard);
    return;  // the keymap before goes on
  }
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
}

bool Keyboard::Handle(const xcb_generic_event_t& event) {
  // The top bit marks an event sent by another client: 0xD5 and 0x55 both match a first event of
  // 85.
  if ((event.response_type & 0x7f) != first_event_) return false;
  const auto& head = reinterpret_cast<const XkbEventHead&>(event);
  if (head.device != device_) return true;
  switch (head.xkb_type) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
      Load();
      break;
    case XCB_XKB_STATE_NOTIFY: {
      if (!state_) break;  // read whole when the keymap is
      const auto& state = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
      // The event carries whole values, not differences, so each one replaces what the state held.
      xkb_state_update_mask(state_, state.baseMods, state.latchedMods, state.lockedMods,
                            xkb_layout_index_t(state.baseGroup),
                            xkb_layout_index_t(state.latchedGroup),
                            xkb_layout_index_t(state.lockedGroup));
      break;
    }
    default:
      break;
  }
  return true;
}

void Keyboard::Ready() {
  if (!state_) Load();
}

posix::KeyPress Keyboard::Press(xcb_keycode_t keycode) {
  Ready();
  return posix::TranslateKey(state_, keycode);
}

}  // namespace vcl::x11
