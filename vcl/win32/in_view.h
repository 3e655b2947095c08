#pragma once
// While the screen cover is up, the modal form above it stays where the user can
// reach it: whatever minimises, hides or moves it off every monitor is undone,
// while it is out of view anyway the cover steps down, and stacked over it by a
// window manager the cover still takes no press where it stands.

#include "vcl/form.h"
#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

// What the form's window does with a message before anything else; true when
// the message is answered here.
bool KeepInView(TForm& form, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                LRESULT& result);

// The cover's own look, on its timer: down while the form above it is out of
// view, up again once it is back; open where that form stands.
void WatchOverCover(HWND cover);
inline constexpr UINT_PTR kWatchTimer = 2;
inline constexpr UINT kWatchMs = 100;

// The window of the modal form shown over the cover, or null.
HWND OverCoverWindow();

// Brings a modal form back into view and to the front, from whatever hid it; one
// that was not minimised comes back a moment later.
void Reclaim(HWND window);

// Puts a window whose title bar is on no monitor back inside the nearest one.
void BackOnAMonitor(HWND window);

}  // namespace vcl::win32
