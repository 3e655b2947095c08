#pragma once
// What the seat hands a surface's input to: a form's window, or the cover, which
// takes every click and does nothing with it. Coordinates are surface-local, in
// logical pixels.

#include <cstdint>

#include "vcl/posix/keymap.h"
#include "vcl/render/drawn_window.h"

namespace vcl::wayland {

class InputTarget {
 public:
  virtual ~InputTarget() = default;
  virtual void PointerMotion(double x, double y) = 0;
  virtual void PointerLeave() = 0;
  // `serial` is the press's, for asking the compositor to move the window.
  virtual void PointerButton(double x, double y, render::PointerButton button, bool pressed,
                             bool double_click, std::uint32_t serial) = 0;
  virtual void Key(const posix::KeyPress& key, bool pressed) = 0;
  virtual void Focus(bool in) = 0;
};

}  // namespace vcl::wayland
