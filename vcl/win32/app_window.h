#pragma once
// The application's own window: it carries the taskbar entry (the application's
// title and icon), owns every form and receives every timer's ticks.

#include "vcl/win32/system_headers.h"

namespace vcl {
class TTimer;
}

namespace vcl::win32 {

void CreateApplicationWindow(HINSTANCE instance);
void DestroyApplicationWindow();
// Shows the taskbar entry under the application's title, with the first form.
void ShowTaskbarEntry();

bool StartTicks(TTimer& timer);
void StopTicks(TTimer& timer);

}  // namespace vcl::win32
