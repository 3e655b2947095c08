#pragma once
// The native side of the layer's objects, for tests and tools built on this backend.

#include "vcl/control.h"
#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

// The control's window (a form's top-level window), or null for a control drawn
// by its parent (labels, images) and before its form was first shown.
HWND NativeWindow(const TControl& control);

// The window that owns every form and carries the taskbar entry.
HWND ApplicationWindow();

// Every timer starts through this; tests put a failing one here.
using SetTimerFunction = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
extern SetTimerFunction SetTimerCall;

}  // namespace vcl::win32
