#pragma once
// The platform's error box, made of the layer's own controls so the renderer draws it
// as it draws every form: the stop icon, the text, one OK button. Returns once it is
// dismissed (OK, Enter, Escape or its close box).

#include <string>

namespace vcl::wayland {

void RunErrorBox(const std::string& caption, const std::string& text);

}  // namespace vcl::wayland
