// A form's native window: frame, placement, modality and the close box. A screen
// cover form erases nothing and paints nothing: the screen cover stands in for
// its window.

#include <QCloseEvent>
#include <QWindow>
#include <utility>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/qt/drawn_frame.h"
#include "vcl/qt/look.h"
#include "vcl/qt/peers.h"
#include "vcl/qt/screen_area.h"
#include "vcl/qt/screen_cover.h"
#include "vcl/qt/window_manager_x11.h"

namespace vcl::qt {

namespace {

// Empty while a Wayland compositor has no output at all.
QRect ScreenRect() {
  return PrimaryScreenArea();
}

Qt::WindowFlags FlagsOf(const TForm& form) {
  Qt::WindowFlags flags = Qt::Window;
  switch (form.BorderStyle()) {
    case bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case bsDialog:
      // Only the main window gets a taskbar entry of its own.
      flags = (&form == Application->MainForm() ? Qt::Window : Qt::Dialog) |
              Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
              Qt::WindowCloseButtonHint;
      // Qt drops the frameless hint next to a title hint.
      if (DrawsDialogFrames()) flags = (flags & Qt::WindowType_Mask) | Qt::FramelessWindowHint;
      break;
    case bsSingle:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
      break;
    case bsSizeable:
      break;
  }
  if (form.FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

class FormWindow;

class FormPeer : public WidgetPeer {
 public:
  explicit FormPeer(TForm& form);
  TForm& Form() const { return static_cast<TForm&>(Control()); }
  // The window reached a new place: keep the layer's Left and Top in step.
  void Placed();
  // Where Left and Top put the frame on the desktop.
  QPoint Designed() const;
  QWidget* Container() const override { return frame_ ? frame_->Client() : Widget(); }

 protected:
  void SyncBounds() override;
  void SyncVisible() override;
  void SyncFocus() override {}
  void SyncOwn(Aspect aspect) override;

 private:
  void SyncStyle();
  void Center();
  void KeepWhole();
  void Report(const QPoint& at);
  bool Maximized() const { return Form().WindowState() == wsMaximized; }
  QWidget& Window() const { return *Widget(); }

  bool centre_when_framed_ = false;
  bool fit_when_framed_ = false;
  ScreenCover cover_;
  std::unique_ptr<DrawnFrame> frame_;
};

class FormWindow : public QWidget {
 public:
  explicit FormWindow(FormPeer& peer) : QWidget(nullptr, Qt::Window), peer_(peer) {}

 protected:
  // The layer decides about every close and hides the window itself.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    input::CloseBox(peer_.Form());
  }
  void moveEvent(QMoveEvent*) override { peer_.Placed(); }

 private:
  FormPeer& peer_;
};

FormPeer::FormPeer(TForm& form) : WidgetPeer(form) {
  Adopt(new FormWindow(*this));
}

void FormPeer::Placed() {
  if (!Window().isVisible() || Maximized()) return;
  if (fit_when_framed_ && Window().frameGeometry().size() != Window().size()) {
    // The window manager has framed the window: centre and fit the frame, not the client.
    fit_when_framed_ = false;
    if (std::exchange(centre_when_framed_, false)) Center();
    KeepWhole();
  }
  Report(Window().pos());
}

void FormPeer::Report(const QPoint& at) {
  const TPoint screen = CurrentDesktop().ToScreen({at.x(), at.y()});
  if (screen.X != Form().Left() || screen.Y != Form().Top())
    input::Moved(Form(), screen.X, screen.Y);
}

// A window opens whole on a monitor, or with its title bar and close box on one.
void FormPeer::KeepWhole() {
  const TDesktop desktop = CurrentDesktop();
  const TRect frame = ToTRect(Window().frameGeometry());
  if (desktop.InReach(frame)) return;
  const TRect fitted = desktop.Fitted(frame);
  Window().move(fitted.Left, fitted.Top);
  Report({fitted.Left, fitted.Top});
}

void FormPeer::SyncBounds() {
  if (Maximized()) {
    Window().setGeometry(ScreenRect());
    return;
  }
  const QSize client(Form().ClientWidth(), Form().ClientHeight());
  Window().setFixedSize(frame_ ? DrawnFrame::Around(client) : client);
  Window().move(Designed());
}

QPoint FormPeer::Designed() const {
  const TPoint at = CurrentDesktop().FromScreen({Form().Left(), Form().Top()});
  return {at.X, at.Y};
}

void FormPeer::SyncVisible() {
  if (Form().Visible() && Form().IsScreenCover()) {
    Window().hide();
    cover_.Show(Form().Caption());
    return;
  }
  cover_.Hide();
  if (!Form().Visible()) {
    centre_when_framed_ = false;  // later showings keep the place
    fit_when_framed_ = false;
    Window().hide();
    return;
  }
  if (Maximized()) {
    // Without a window manager a maximised window would keep its restored size.
    Window().setMinimumSize(0, 0);
    Window().setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Window().setGeometry(ScreenRect());
    Window().setWindowState(Qt::WindowMaximized);
  }
  // A window that was iconified, rolled up or sent to another desktop before it was
  // hidden would come back that way.
  Window().setWindowState(Window().windowState() & ~Qt::WindowMinimized);
  if (QWindow* native = Window().windowHandle()) ForgetHiddenStates(*native);
  if (!Maximized() && !Window().isVisible()) {
    fit_when_framed_ = Form().BorderStyle() != bsNone;
    KeepWhole();
  }
  Window().show();
}

void FormPeer::SyncOwn(Aspect aspect) {
  switch (aspect) {
    case Aspect::Caption:
      Window().setWindowTitle(QString::fromStdString(Form().Caption()));
      break;
    case Aspect::Style:
      SyncStyle();
      break;
    case Aspect::Modal:
      Window().setWindowModality(Form().Modal() ? Qt::ApplicationModal : Qt::NonModal);
      break;
    case Aspect::Center:
      Center();
      break;
    case Aspect::Raise:
      Window().raise();
      Window().activateWindow();
      if (QWindow* native = Window().windowHandle(); native && OutOfView(*native))
        BringBack(*native);
      break;
    default:
      break;
  }
}

void FormPeer::SyncStyle() {
  const Qt::WindowFlags flags = FlagsOf(Form());
  if (flags != Window().windowFlags()) {
    const bool shown = Window().isVisible();
    Window().setWindowFlags(flags);
    if (shown) Window().show();
  }
  const bool drawn = Form().BorderStyle() == bsDialog && flags.testFlag(Qt::FramelessWindowHint);
  if (drawn != bool(frame_)) {
    frame_.reset(drawn ? new DrawnFrame(Window()) : nullptr);
    SyncBounds();
  }
  // A brush cleared (or set again) on a shown form swaps its window and the cover.
  if (Form().Visible() && Form().IsScreenCover() != cover_.Visible()) SyncVisible();
  QPalette palette = Window().palette();
  palette.setColor(QPalette::Window, ToQColor(Form().Color()));
  Window().setPalette(palette);
}

void FormPeer::Center() {
  const QRect screen = ScreenRect();
  if (screen.isEmpty()) return;  // nothing to centre on: the window stays where it is
  // Before the first show the frame is not known yet: the client stands in for it
  // until the window manager has put its frame around it.
  const QSize frame = Window().frameGeometry().size();
  centre_when_framed_ = !Window().isVisible() && Form().BorderStyle() != bsNone;
  const TRect at = TForm::CentredOn(ToTRect(screen), {frame.width(), frame.height()});
  Window().move(at.Left, at.Top);
  Report({at.Left, at.Top});
}

}  // namespace

std::unique_ptr<WidgetPeer> MakeFormPeer(TControl& form) {
  return std::make_unique<FormPeer>(static_cast<TForm&>(form));
}

}  // namespace vcl::qt
