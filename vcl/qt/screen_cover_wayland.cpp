#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include "vcl/qt/screen_cover_backend.h"

namespace vcl::qt {

namespace {

// Elsewhere (Wayland): a borderless translucent window. It paints nothing and the
// compositor shows what lies beneath; Qt's modality blocks its input. Clients
// cannot place windows there: a full-screen window gets a black backdrop from
// some compositors, and a maximised one goes to an output of the compositor's
// choosing, not always the dialog's. So the cover is a plain window as big as the
// largest output, which compositors place, like the dialog after it, on the output
// with the pointer; panels stay free. Windows shown while it is up become its
// transients, so a click on the cover cannot raise it above them.
class WidgetCover final : public ScreenCover::Backend, private QObject {
 public:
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
  }

  void Hide() override {
    if (!cover_) return;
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
    return false;
  }

  QWidget* cover_ = nullptr;
};

}  // namespace

std::unique_ptr<ScreenCover::Backend> MakeWidgetCover() {
  return std::make_unique<WidgetCover>();
}

}  // namespace vcl::qt
