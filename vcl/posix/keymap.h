#pragma once
// A key press as the layer takes it, from xkbcommon's state of the keyboard: the
// virtual-key code, the modifiers and the text typed. Letters and digits keep their
// codes on every layout: a key that types no Latin letter takes the one it types in
// another layout of the keymap, so Alt mnemonics work on a Cyrillic or Greek layout too.

#include <string>

#include "vcl/types.h"

struct xkb_state;

namespace vcl::posix {

struct KeyPress {
  int key = 0;  // 0: no code the layer knows
  TShiftState shift;
  std::string text;  // UTF-8, empty for keys that type nothing (and with Ctrl or Alt)
};

KeyPress TranslateKey(xkb_state* state, unsigned keycode);

}  // namespace vcl::posix
