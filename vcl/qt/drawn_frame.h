#pragma once
// A classic dialog frame drawn inside a frameless window. On Wayland a compositor
// without frames of its own leaves the frame to Qt, whose frame has minimise and
// maximise buttons whatever the window asks for.

#include <QSize>

class QWidget;

namespace vcl::qt {

// Whether dialog frames are drawn here: on Wayland, when the compositor draws none.
bool DrawsDialogFrames();

class DrawnFrame {
 public:
  // Frames the window: its children move into the client area, at the same places.
  explicit DrawnFrame(QWidget& window);
  // The children go back to the window.
  ~DrawnFrame();
  DrawnFrame(const DrawnFrame&) = delete;
  DrawnFrame& operator=(const DrawnFrame&) = delete;

  // Where the form's controls go.
  QWidget* Client() const { return client_; }
  // The window's size around a client area of `client`.
  static QSize Around(QSize client);

 private:
  QWidget& window_;
  QWidget* frame_;
  QWidget* client_;
};

}  // namespace vcl::qt
