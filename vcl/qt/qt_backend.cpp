/*
 * Runs the toolkit on Qt: controls become peers chosen by kind, and timers become QTimers whose
 * timeouts go to input::Tick. ProcessEvents handles what is pending and returns, so the caller
 * supplies the loop and may nest it. Construction and teardown follow a fixed order around the
 * QApplication, which the event filter and the other helpers depend on.
 */
#include "vcl/qt/qt_backend.h"

#include <sys/statvfs.h>

#include <QFontMetricsF>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <cmath>

#include "vcl/control.h"
#include "vcl/input.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/look.h"
#include "vcl/qt/peers.h"
#include "vcl/timer.h"

namespace vcl::qt {

namespace {

// Qt keeps argc and argv for the application's lifetime; the real ones are ignored.
int qt_argc = 1;
char qt_program[] = "jestro";
char* qt_argv[] = {qt_program, nullptr};

std::unique_ptr<WidgetPeer> MakePeer(TControl& control) {
  switch (control.Kind()) {
    case ControlKind::Form:
      return MakeFormPeer(control);
    case ControlKind::Label:
      return MakeLabelPeer(control);
    case ControlKind::Button:
    case ControlKind::BitBtn:
      return MakeButtonPeer(control);
    case ControlKind::Image:
      return MakeImagePeer(control);
    case ControlKind::Panel:
      return MakePanelPeer(control);
    case ControlKind::GroupBox:
      return MakeGroupBoxPeer(control);
    case ControlKind::Edit:
      return MakeEditPeer(control);
    case ControlKind::CheckBox:
      return MakeCheckBoxPeer(control);
    case ControlKind::ComboBox:
      return MakeComboBoxPeer(control);
    case ControlKind::RadioGroup:
      return MakeRadioGroupPeer(control);
    case ControlKind::ProgressBar:
      return MakeProgressBarPeer(control);
  }
  // Reached by a kind without a case above; CreatePeer passes the null on to its caller.
  return nullptr;
}

}  // namespace

QtPlatform::QtPlatform() {
  UseOwnFonts();
  app_ = std::make_unique<QApplication>(qt_argc, qt_argv);
  display_loss_ = std::make_unique<DisplayLoss>();
  // Qt would otherwise quit by itself when the last window closes; here closing or hiding windows
  // does not end the event loop.
  QApplication::setQuitOnLastWindowClosed(false);
  ApplyClassicLook(*app_);
  app_->installEventFilter(&input_filter_);
  modal_return_ = std::make_unique<ModalReturn>();
  quit_signals_ = std::make_unique<QuitSignals>();
}

// Helpers and timers go while the application still exists. The filter is a plain member, so it is
// taken off explicitly before member destruction reaches it.
QtPlatform::~QtPlatform() {
  quit_signals_.reset();
  modal_return_.reset();
  timers_.clear();
  app_->removeEventFilter(&input_filter_);
}

std::unique_ptr<Peer> QtPlatform::CreatePeer(TControl& control) {
  std::unique_ptr<WidgetPeer> peer = MakePeer(control);
  return peer;
}

void QtPlatform::SetTitle(const std::string& title) {
  QApplication::setApplicationName(QString::fromStdString(title));
  // Wayland compositors name the windows' application by it.
  QGuiApplication::setDesktopFileName(QString::fromStdString(title));
}

void QtPlatform::SetIcon(const TPicture& icon) {
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(icon))));
}

// Rounding each part can add a pixel over rounding the sum: ascent 10.2 and descent 2.1 give 11 +
// 3 = 14, not 13.
TSize QtPlatform::TextExtent(const TFont& font, std::string_view text) {
  const QFontMetricsF metrics(ToQFont(font));
  // The length is passed because a string_view need not end in a null.
  const QString line = QString::fromUtf8(text.data(), qsizetype(text.size()));
  // The classic cell height rounds ascent and descent up each: 13 pixels for the
  // 11-pixel dialog font, 22 and 28 for the 19- and 24-pixel serif ones.
  return {int(std::ceil(metrics.horizontalAdvance(line))),
          int(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()))};
}

bool QtPlatform::StartTimer(TTimer& timer) {
  // The first start creates an empty entry, filled below; later starts reuse its QTimer and
  // connection.
  std::unique_ptr<QTimer>& native = timers_[&timer];
  if (!native) {
    native = std::make_unique<QTimer>();
    // The coarse default drifts by up to 5% of the interval.
    native->setTimerType(Qt::PreciseTimer);
    // The reference is kept for as long as the entry, so a TTimer must be stopped before it is
    // destroyed.
    QObject::connect(native.get(), &QTimer::timeout, [&timer] { input::Tick(timer); });
  }
  // Starting a running QTimer restarts its wait, with the interval read afresh.
  native->start(int(timer.Interval()));
  return native->isActive();
}

void QtPlatform::StopTimer(TTimer& timer) {
  // Looking up with find keeps a timer that was never started from gaining an empty entry.
  if (auto it = timers_.find(&timer); it != timers_.end()) it->second->stop();
}

void QtPlatform::ProcessEvents() {
  ++loop_depth_;
  // Blocks until an event arrives. Called without a running Qt event loop, processEvents leaves
  // deferred deletions pending, hence the explicit send below. A handler that calls ProcessEvents
  // again runs at depth 2 and leaves them to the outer call.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Objects Qt deletes later go only from the outermost loop, where nothing uses them.
  if (loop_depth_ == 1) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  --loop_depth_;
}

void QtPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok);
  // The box has no parent window, so its modality has to cover the whole application.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

std::int64_t QtPlatform::SystemVolumeSize() {
  struct statvfs volume {};
  if (statvfs("/", &volume) != 0) return -1;
  // Total size, not free space. f_blocks counts units of f_frsize, and both are widened first:
  // 2,000,000 blocks of 4096 bytes make 8,192,000,000, beyond 32 bits.
  return std::int64_t(volume.f_blocks) * std::int64_t(volume.f_frsize);
}

}  // namespace vcl::qt
