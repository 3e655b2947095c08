#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "vcl/qt/screen_cover_backend.h"

namespace vcl::qt {

namespace {

// How often the windows above the cover are checked for being on screen.
constexpr int kWatchIntervalMs = 100;

// Elsewhere (Wayland): a borderless translucent window. It paints nothing and the
// compositor shows what lies beneath; Qt's modality blocks its input. Clients
// cannot place windows there: a full-screen window gets a black backdrop from
// some compositors, and a maximised one goes to an output of the compositor's
// choosing, not always the dialog's. So the cover is a plain window as big as the
// largest output, which compositors place, like the dialog after it, on the output
// with the pointer; panels stay free. Windows shown while it is up become its
// transients, so a click on the cover cannot raise it above them.
//
// A compositor may minimise a window without telling the client (its own frame,
// a shortcut, the toolkit's frame), which would leave the cover up with nothing
// above it. A minimised surface gets no frame callbacks, and Qt then takes it for
// unexposed; so each window above the cover commits a one-pixel repaint now and
// then, and one found unexposed is mapped afresh.
class WidgetCover final : public ScreenCover::Backend, private QObject {
 public:
  WidgetCover() {
    watch_.setInterval(kWatchIntervalMs);
    QObject::connect(&watch_, &QTimer::timeout, [this] { KeepAboveOnScreen(); });
  }
  ~WidgetCover() override { Hide(); }

  void Show(const std::string& title) override {
    if (cover_) return;
    cover_ = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    cover_->setAttribute(Qt::WA_TranslucentBackground);
    cover_->setAttribute(Qt::WA_ShowWithoutActivating);
    cover_->setWindowTitle(QString::fromStdString(title));
    QSize size;
    for (const QScreen* screen : QGuiApplication::screens())
      size = size.expandedTo(screen->geometry().size());
    cover_->resize(size);
    cover_->show();
    QCoreApplication::instance()->installEventFilter(this);
    watch_.start();
  }

  void Hide() override {
    if (!cover_) return;
    watch_.stop();
    above_.clear();
    QCoreApplication::instance()->removeEventFilter(this);
    delete cover_;
    cover_ = nullptr;
  }

 private:
  // A widget's show event comes before its native surface is mapped, in time
  // for the compositor to learn the parent.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    QWindow* window = widget->windowHandle();
    if (widget == cover_ || !widget->isWindow() || !window) return false;
    const QWindow* parent = window->transientParent();
    if (!parent || !parent->isVisible()) window->setTransientParent(cover_->windowHandle());
    if (window->transientParent() == cover_->windowHandle()) Watch(widget);
    return false;
  }

  // A window newly shown is not exposed yet: only one that has been on screen
  // and left it counts as minimised.
  struct Above {
    QPointer<QWidget> widget;
    bool on_screen = false;
  };

  void Watch(QWidget* widget) {
    for (Above& above : above_)
      if (above.widget == widget) {
        above.on_screen = false;
        return;
      }
    above_.push_back({widget});
  }

  void KeepAboveOnScreen() {
    for (Above& above : above_) {
      QWidget* widget = above.widget;
      if (!widget || !widget->isVisible() || !widget->windowHandle()) continue;
      if (widget->windowHandle()->isExposed()) {
        above.on_screen = true;
      } else if (above.on_screen) {
        widget->hide();
        widget->show();
        continue;
      }
      widget->update(0, 0, 1, 1);
    }
  }

  QWidget* cover_ = nullptr;
  std::vector<Above> above_;
  QTimer watch_;
};

}  // namespace

std::unique_ptr<ScreenCover::Backend> MakeWidgetCover() {
  return std::make_unique<WidgetCover>();
}

}  // namespace vcl::qt
