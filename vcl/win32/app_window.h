#pragma once
// The application's own window: it carries the taskbar entry (the application's
// title and icon), owns every form and receives every timer's ticks.

#include <string>

#include "vcl/win32/system_headers.h"

namespace vcl {
class TTimer;
}

namespace vcl::win32 {

void CreateApplicationWindow(HINSTANCE instance);
void DestroyApplicationWindow();
void TitleApplicationWindow(const std::string& title);
// Shows the taskbar entry with the first form.
void ShowTaskbarEntry();
// The entry stays the only one: a form just shown stops the flashing the system
// starts for a window that did not get the foreground, which would list it too.
void StopFlashing(HWND form_window);

bool StartTicks(TTimer& timer);
void StopTicks(TTimer& timer);

}  // namespace vcl::win32
