#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "vcl/qt/screen_cover_backend.h"
#include "vcl/qt/wayland_globals.h"

namespace vcl::qt {

namespace {

// How often the windows above the cover are checked for being on screen.
constexpr int kWatchIntervalMs = 80;

bool OnePartPerOutput() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
         FullScreenShowsDesktop(WaylandGlobals());
}

// Elsewhere (Wayland): borderless translucent windows. They paint nothing and the
// compositor shows what lies beneath; Qt's modality blocks their input. Clients
// cannot place windows there; only a full-screen window goes to the output it
// names. Where that keeps the desktop in view there is one per output. Elsewhere
// the cover is one plain window as big as the largest output, which compositors
// place, like the dialog after it, on the output with the pointer; panels and
// the other outputs stay free. Windows shown while it is up become transients of
// the first, so a click on the cover cannot raise it above them.
//
// A compositor may minimise a window without telling the client (its own frame,
// a shortcut, the toolkit's frame), which would leave the cover up with nothing
// above it. A minimised surface gets no frame callbacks, and Qt then takes it for
// unexposed; so each window above the cover commits a one-pixel repaint now and
// then, and one found minimised is mapped afresh.
class WidgetCover final : public ScreenCover::Backend, private QObject {
 public:
  WidgetCover() {
    watch_.setInterval(kWatchIntervalMs);
    QObject::connect(&watch_, &QTimer::timeout, [this] { KeepAboveOnScreen(); });
  }
  ~WidgetCover() override { Hide(); }

  void Show(const std::string& title) override {
    if (!parts_.empty()) return;
    if (OnePartPerOutput()) {
      QList<QScreen*> screens = QGuiApplication::screens();
      std::stable_partition(screens.begin(), screens.end(),
                            [](QScreen* screen) { return screen == qGuiApp->primaryScreen(); });
      for (QScreen* screen : screens) {
        QWidget* part = AddPart(title);
        part->setScreen(screen);
        part->setGeometry(screen->geometry());
        // Not showFullScreen(): it would ask for the focus.
        part->setWindowState(Qt::WindowFullScreen);
      }
    } else {
      QSize size;
      for (const QScreen* screen : QGuiApplication::screens())
        size = size.expandedTo(screen->geometry().size());
      AddPart(title)->resize(size);
    }
    for (QWidget* part : parts_) part->show();
    QCoreApplication::instance()->installEventFilter(this);
    watch_.start();
  }

  void Hide() override {
    if (parts_.empty()) return;
    watch_.stop();
    above_.clear();
    QCoreApplication::instance()->removeEventFilter(this);
    for (QWidget* part : parts_) delete part;
    parts_.clear();
  }

 private:
  QWidget* AddPart(const std::string& title) {
    auto* part = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    part->setAttribute(Qt::WA_TranslucentBackground);
    part->setAttribute(Qt::WA_ShowWithoutActivating);
    part->setWindowTitle(QString::fromStdString(title));
    parts_.push_back(part);
    return part;
  }

  bool IsPart(const QWidget* widget) const {
    return std::find(parts_.begin(), parts_.end(), widget) != parts_.end();
  }

  // A widget's show event comes before its native surface is mapped, in time
  // for the compositor to learn the parent.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (event->type() == QEvent::WindowActivate && IsPart(widget)) {
      PassFocusAbove();
      return false;
    }
    if (event->type() != QEvent::Show) return false;
    QWindow* window = widget->windowHandle();
    if (IsPart(widget) || !widget->isWindow() || !window) return false;
    QWindow* cover = parts_.front()->windowHandle();
    const QWindow* parent = window->transientParent();
    if (!parent || !parent->isVisible()) window->setTransientParent(cover);
    if (window->transientParent() == cover) Watch(widget);
    return false;
  }

  // A window newly shown is not exposed yet: only one that has been on screen
  // and left it counts.
  struct Above {
    QPointer<QWidget> widget;
    bool on_screen = false;
    int missed = 0;
  };

  void Watch(QWidget* widget) {
    for (Above& above : above_)
      if (above.widget == widget) {
        above = {widget};
        return;
      }
    above_.push_back({widget});
  }

  // The toolkit's own frame marks a window it minimised. A compositor's frame or
  // shortcut only takes the surface away, and the focus with it; a busy
  // compositor may just be late with a frame callback, so such a window counts
  // only when it has lost the focus too, at two checks running.
  static bool MarkedMinimised(const QWidget& widget) {
    return widget.windowHandle()->windowStates() & Qt::WindowMinimized;
  }
  static bool TakenAway(const QWidget& widget) {
    return !widget.windowHandle()->isExposed() && !widget.isActiveWindow();
  }

  // A compositor activates a window it maps or one clicked, whatever it asks
  // for: the focus goes back to the latest window above the cover.
  void PassFocusAbove() {
    for (auto above = above_.rbegin(); above != above_.rend(); ++above)
      if (above->widget && above->widget->isVisible()) {
        QTimer::singleShot(0, above->widget, [widget = above->widget] {
          if (widget) widget->activateWindow();
        });
        return;
      }
  }

  void KeepAboveOnScreen() {
    for (Above& above : above_) {
      QWidget* widget = above.widget;
      if (!widget || !widget->isVisible() || !widget->windowHandle()) continue;
      if (widget->windowHandle()->isExposed()) above.on_screen = true;
      const bool away = above.on_screen && TakenAway(*widget);
      above.missed = away ? above.missed + 1 : 0;
      if (MarkedMinimised(*widget) || above.missed >= 2) {
        above = {widget};
        widget->hide();
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->show();
        continue;
      }
      widget->update(0, 0, 1, 1);
    }
  }

  std::vector<QWidget*> parts_;  // the first one is the parent of the windows above
  std::vector<Above> above_;
  QTimer watch_;
};

}  // namespace

std::unique_ptr<ScreenCover::Backend> MakeWidgetCover() {
  return std::make_unique<WidgetCover>();
}

}  // namespace vcl::qt
