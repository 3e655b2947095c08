#pragma once
// Keyboard and focus, between the message loop and the layer.

#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

// Gives the layer the keys it decides on (Tab, Enter, Space, Escape, Alt+F4,
// mnemonics); true when the key is used up and must not reach the control.
bool DeliverKey(const MSG& message);
// Tells the layer where the native focus went (a click into an edit box).
void ReportFocus();

}  // namespace vcl::win32
