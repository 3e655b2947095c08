#pragma once
// What an X11 window manager can do to one of our windows behind our back:
// iconify it, roll it up (shade) or send it to another desktop; and how we ask
// for it back. On other platforms these answer "in view" and do nothing.

class QWindow;

namespace vcl::qt {

// The shown window is out of sight: iconified, rolled up, on a desktop that is
// not shown, or not viewable for any other reason.
bool OutOfView(const QWindow& window);
// Asks the window manager to undo all of that, raise the window and focus it.
void BringBack(QWindow& window);
// For a hidden window about to be shown again: drops the desktop and the rolled-up
// or hidden state a window manager left on it, so it maps on the current desktop.
void ForgetHiddenStates(const QWindow& window);

}  // namespace vcl::qt
