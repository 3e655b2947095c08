#pragma once
// Keyboard and focus, between the message loop and the layer.

#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

// Gives the layer a key press; true when the layer used the key up and it must
// not reach the control.
bool DeliverKey(const MSG& message);
// Tells the layer where the native focus went (a click into an edit box).
void ReportFocus();

}  // namespace vcl::win32
