#pragma once
// Mouse presses, between the message loop and the layer.

#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

// True for a press that must not reach its window: Windows lets a press through a
// disabled control to the one beneath, where the layer shows the disabled one,
// which takes it and does nothing.
bool PressMissesItsControl(const MSG& message);

}  // namespace vcl::win32
