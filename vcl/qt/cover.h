#pragma once
// A form with a clear brush covers the screen: it paints nothing, takes the
// mouse, never takes the focus and has no taskbar entry.

#include <QWidget>

namespace vcl::qt {

Qt::WindowFlags CoverFlags(Qt::WindowFlags flags);
// Sets or clears the attributes of a cover; call before the window is shown.
void SetCoverAttributes(QWidget& window, bool cover);

}  // namespace vcl::qt
