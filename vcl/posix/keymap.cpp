/*
 * Turns a key press into a virtual-key code, modifiers and text, reading only the xkbcommon state
 * it is given. The code is sought in widening steps: the symbol the key gives now, then any level
 * of the layout in use, then the key's other layouts; the first hit wins.
 */
#include "vcl/posix/keymap.h"

#include <xkbcommon/xkbcommon.h>

namespace vcl::posix {

namespace {

// Returns 0 for a symbol without a code, which callers take as the cue to search further. Keypad
// twins share the main key's code, and Shift+Tab, which arrives as ISO_Left_Tab, is still Tab.
int CodeOfSym(xkb_keysym_t sym) {
  switch (sym) {
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
    case XKB_KEY_KP_Tab:
      return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return VK_RETURN;
    case XKB_KEY_Escape:
      return VK_ESCAPE;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space:
      return VK_SPACE;
    case XKB_KEY_F4:
      return VK_F4;
    case XKB_KEY_BackSpace:
      return VK_BACK;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert:
      return VK_INSERT;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete:
      return VK_DELETE;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
      return VK_HOME;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
      return VK_END;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
      return VK_LEFT;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
      return VK_RIGHT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
      return VK_UP;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
      return VK_DOWN;
    default:
      break;
  }
  // Folding case keeps Shift and Caps Lock out of the code: "a" (0x61) and "A" both give 0x41.
  const xkb_keysym_t upper = xkb_keysym_to_upper(sym);
  if ((upper >= XKB_KEY_A && upper <= XKB_KEY_Z) || (upper >= XKB_KEY_0 && upper <= XKB_KEY_9))
    return int(upper);  // Latin keysyms are their ASCII codes
  return 0;
}

// The first letter or digit the key types at any level of one layout.
int LatinCodeIn(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout) {
  const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, layout);
  for (xkb_level_index_t level = 0; level < levels; ++level) {
    // Points into the keymap's own memory, so it is not freed here.
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &syms);
    for (int i = 0; i < count; ++i)
      if (const int code = CodeOfSym(syms[i]); IsMnemonicKey(code)) return code;
  }
  return 0;
}

// On a French layout the unshifted "1" key types "&", which has no code; its shifted level yields
// "1", so the result is 49. A Cyrillic letter finds nothing in its own layout and takes the Latin
// letter of another one.
int KeyCode(xkb_state* state, xkb_keycode_t keycode) {
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, keycode);
  if (const int code = CodeOfSym(sym)) return code;
  xkb_keymap* keymap = xkb_state_get_keymap(state);
  // A key of the layout in use first (digits are shifted on some), then of the others.
  const xkb_layout_index_t current = xkb_state_key_get_layout(state, keycode);
  if (current != XKB_LAYOUT_INVALID)
    if (const int code = LatinCodeIn(keymap, keycode, current)) return code;
  const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
  for (xkb_layout_index_t layout = 0; layout < layouts; ++layout)
    if (const int code = LatinCodeIn(keymap, keycode, layout)) return code;
  return 0;
}

bool Active(xkb_state* state, const char* modifier) {
  // The call returns -1 for a modifier the keymap does not have, so a plain truth test would
  // report it as held.
  return xkb_state_mod_name_is_active(state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

}  // namespace

KeyPress TranslateKey(xkb_state* state, unsigned keycode) {
  KeyPress press;
  press.key = KeyCode(state, keycode);
  press.shift = {Active(state, XKB_MOD_NAME_SHIFT), Active(state, XKB_MOD_NAME_ALT),
                 Active(state, XKB_MOD_NAME_CTRL)};
  if (!press.shift.Alt && !press.shift.Ctrl) {
    char text[64];
    // The first byte is compared as unsigned because UTF-8 bytes above 0x7f are negative where
    // char is signed: "é" starts with 0xC3 and would be dropped as a control character.
    const int length = xkb_state_key_get_utf8(state, keycode, text, sizeof text);
    // Control characters (Tab, Enter, Escape, Backspace) are keys, not text.
    if (length > 0 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7f)
      press.text.assign(text, std::size_t(length));
  }
  return press;
}

}  // namespace vcl::posix
