#pragma once
// What an X11 window manager can do to one of our windows behind our back: iconify
// it, roll it up (shade) or send it to another desktop; and how we ask for it back.

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>

namespace vcl::x11 {

class Display;

// Requests from a pager or taskbar: window managers obey them without the checks they
// make against applications stealing the focus.
inline constexpr std::uint32_t kSourcePager = 2;

// A message about the window, sent to the root as a pager sends it.
void AskWindowManager(const Display& display, xcb_window_t window, xcb_atom_t message,
                      std::initializer_list<std::uint32_t> data);
// The shown window is out of sight: iconified, rolled up, on a desktop that is not
// shown, or not viewable for any other reason.
bool OutOfView(const Display& display, xcb_window_t window);
// Asks the window manager to undo all of that, raise the window and focus it.
void BringBack(const Display& display, xcb_window_t window);
// Full screen: no frame around it, whatever frame extents the window manager still lists.
bool FullScreen(const Display& display, xcb_window_t window);
// Kept above other windows by the window manager ("always on top", not "always below").
bool KeptAbove(const Display& display, xcb_window_t window);
// Asks the window manager to keep the window above other windows again.
void KeepAbove(const Display& display, xcb_window_t window);
// The window manager's frame around one of our windows, or the window itself.
xcb_window_t TopOf(const Display& display, xcb_window_t window);

}  // namespace vcl::x11
