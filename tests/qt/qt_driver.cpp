// The contract driver of the Qt backend: real widgets on the offscreen
// platform, a person's input through Qt's window-system events, real time.

#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include "tests/contract/driver.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/qt/native.h"
#include "vcl/qt/qt_platform.h"

namespace contract {

namespace {

using namespace vcl;

// One QApplication serves every case of the process.
vcl::Platform& SharedPlatform() {
  // A static local is set up on the first call and reused after it. The released pointer is never
  // deleted, so the platform outlives each driver and lasts until the process ends.
  static vcl::Platform* platform = [] {
    vcl::Platform* opened = qt::OpenOffscreen().release();
    // Stops the text caret from blinking, so that edit fields do not repaint with time.
    QApplication::setCursorFlashTime(0);
    return opened;
  }();
  return *platform;
}

Qt::Key QtKey(int key, TShiftState shift) {
  switch (key) {
    case VK_TAB:
      // Qt has a key of its own for Shift+Tab, so sending Key_Tab with the Shift modifier would
      // not match what a real keyboard delivers.
      return shift.Shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_F4:
      return Qt::Key_F4;
    default:
      return Qt::Key(key);  // letters and digits share their codes
  }
}

Qt::KeyboardModifiers QtModifiers(TShiftState shift) {
  Qt::KeyboardModifiers mods;
  mods.setFlag(Qt::ShiftModifier, shift.Shift);
  mods.setFlag(Qt::AltModifier, shift.Alt);
  mods.setFlag(Qt::ControlModifier, shift.Ctrl);
  return mods;
}

// Acts as the person at the screen: it finds a control's native window, sends input there and lets
// Qt route it. Each driver has its own clock, pending actions and list of error boxes, while the
// platform is shared.
class QtDriver : public Driver {
 public:
  QtDriver() {
    // Must come first: a QTimer can start only once the application and its event dispatcher
    // exist.
    SharedPlatform();
    clock_.start();
    // Error boxes run their own loop: the person reads each one and presses OK.
    error_watch_.setInterval(20);
    // The timer is a member, so the connection that captures this ends together with the driver.
    QObject::connect(&error_watch_, &QTimer::timeout, [this] { DismissErrorBoxes(); });
    error_watch_.start();
  }

  vcl::Platform& Platform() override { return SharedPlatform(); }
  std::int64_t Now() override { return clock_.elapsed(); }
  std::int64_t Slack() const override { return 250; }

  void After(std::int64_t ms, std::function<void()> action) override {
    // Owned by pending_, so actions that have not fired are dropped with the driver and cannot run
    // in a later case.
    auto* timer = new QTimer(&pending_);
    timer->setSingleShot(true);
    // Qt's default coarse timers may be off by about 5 percent, which would blur the order of
    // actions set close together.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, [action = std::move(action)] { action(); });
    timer->start(int(ms));
  }

  void Click(TControl& control) override {
    // WindowAt fills at_ before the click reads it. On failure it has already reported the reason,
    // and the click is left out. The event goes to the window, not the widget, so Qt decides what
    // lies under the point.
    if (QWindow* window = WindowAt(control, at_))
      QTest::mouseClick(window, Qt::LeftButton, {}, at_);
  }
  void DoubleClick(TControl& control) override {
    if (QWindow* window = WindowAt(control, at_))
      QTest::mouseDClick(window, Qt::LeftButton, {}, at_);
  }

  void Key(int key, TShiftState shift) override {
    // Keys go to whichever window has the focus, as on a real desktop, so a test that expects a
    // key to arrive also checks the focus.
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
      ADD_FAILURE() << "no window has the keyboard focus";
      return;
    }
    QTest::keyClick(window, QtKey(key, shift), QtModifiers(shift));
  }

  void CloseBox(TForm& form) override {
    // Closing the native window sends a close event, as a title bar does, so the form can still
    // refuse it.
    if (QWidget* window = qt::NativeWidget(form)) window->windowHandle()->close();
  }

  std::vector<SeenErrorBox> ErrorBoxes() override { return error_boxes_; }

 private:
  // The window the control stands in, and the middle of the control in it.
  static QWindow* WindowAt(TControl& control, QPoint& at) {
    QWidget* widget = qt::NativeWidget(control);
    if (!widget || !widget->window()->windowHandle()) {
      ADD_FAILURE() << "the control has no native window";
      return nullptr;
    }
    // For a widget of 40 x 20 the centre is (19, 9), then shifted by the widget's place in its
    // top-level window.
    at = widget->mapTo(widget->window(), widget->rect().center());
    return widget->window()->windowHandle();
  }

  // Called every 20 ms by error_watch_, also from inside a message box's own loop, which is what
  // lets a blocking box be answered at all.
  void DismissErrorBoxes() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (!box || !box->isVisible() || box->property("contractSeen").toBool()) continue;
      // The mark is kept on the box itself, so one that is still visible at the next poll is not
      // recorded twice.
      box->setProperty("contractSeen", true);
      // Recorded before the click, since pressing OK closes the box.
      error_boxes_.push_back({box->windowTitle().toStdString(), box->text().toStdString(),
                              box->icon() == QMessageBox::Critical});
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) QTest::mouseClick(ok, Qt::LeftButton);
    }
  }

  QElapsedTimer clock_;
  QObject pending_;
  QTimer error_watch_;
  QPoint at_;
  std::vector<SeenErrorBox> error_boxes_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<QtDriver>();
}

}  // namespace contract
