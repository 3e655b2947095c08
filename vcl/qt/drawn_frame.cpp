#include "vcl/qt/drawn_frame.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <array>

#include "vcl/qt/look.h"
#include "vcl/qt/wayland_globals.h"

namespace vcl::qt {

namespace {

// The classic fixed dialog frame: a raised edge and a line of face around the
// window, the caption bar and a line of face below it.
constexpr int kBorder = 3;
constexpr int kCaptionHeight = 18;
constexpr int kClientTop = kBorder + kCaptionHeight + 1;
constexpr QSize kCloseBoxSize(16, 14);
constexpr int kCloseBoxMargin = 2;
constexpr int kCaptionTextIndent = 2;

constexpr QRgb kActiveCaption = 0x000080;
constexpr QRgb kInactiveCaption = 0x808080;
constexpr QRgb kActiveCaptionText = 0xffffff;
constexpr QRgb kInactiveCaptionText = 0xc0c0c0;

// The close box's cross, one string a row.
constexpr std::array<const char*, 7> kCross = {
    "##    ##", " ##  ## ", "  ####  ", "   ##   ", "  ####  ", " ##  ## ", "##    ##",
};

// One pixel wide lines along the rectangle's sides: the top and left in one colour,
// the bottom and right in the other.
void Edge(QPainter& painter, const QRect& r, QRgb top_left, QRgb bottom_right) {
  painter.fillRect(r.left(), r.top(), r.width() - 1, 1, QColor(top_left));
  painter.fillRect(r.left(), r.top(), 1, r.height() - 1, QColor(top_left));
  painter.fillRect(r.left(), r.bottom(), r.width(), 1, QColor(bottom_right));
  painter.fillRect(r.right(), r.top(), 1, r.height(), QColor(bottom_right));
}

QRect ClientRect(QSize outer) {
  return QRect(kBorder, kClientTop, outer.width() - 2 * kBorder,
               outer.height() - kClientTop - kBorder);
}

QRect CaptionRect(QSize outer) {
  return QRect(kBorder, kBorder, outer.width() - 2 * kBorder, kCaptionHeight);
}

class CloseBox : public QAbstractButton {
 public:
  explicit CloseBox(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(kCloseBoxSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, QColor(kFace));
    const bool down = isDown();
    if (down) {
      Edge(painter, all, kShadow, kLight);
      Edge(painter, all.adjusted(1, 1, -1, -1), kDark, kMidlight);
    } else {
      Edge(painter, all, kLight, kShadow);
      Edge(painter, all.adjusted(1, 1, -1, -1), kMidlight, kDark);
    }
    const int width = int(std::char_traits<char>::length(kCross[0]));
    const int left = (all.width() - width) / 2 + (down ? 1 : 0);
    const int top = (all.height() - int(kCross.size())) / 2 + (down ? 1 : 0);
    for (int y = 0; y < int(kCross.size()); ++y)
      for (int x = 0; x < width; ++x)
        if (kCross[y][x] == '#') painter.fillRect(left + x, top + y, 1, 1, QColor(kShadow));
  }
};

class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(QWidget& window)
      : QWidget(&window), client_(new QWidget(this)), close_box_(new CloseBox(this)) {
    setFocusPolicy(Qt::NoFocus);
    // The close box asks the window to close, as the compositor's frame would.
    connect(close_box_, &QAbstractButton::clicked, &window, &QWidget::close);
    window.installEventFilter(this);
    Fit();
    lower();
  }

  QWidget* Client() const { return client_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != parent()) return false;
    switch (event->type()) {
      case QEvent::Resize:
        Fit();
        break;
      case QEvent::WindowTitleChange:
      case QEvent::ActivationChange:
        update();
        break;
      default:
        break;
    }
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect all = rect();
    // The client area shows the window's own background.
    painter.setClipRegion(QRegion(all) - QRegion(ClientRect(size())));
    painter.fillRect(all, QColor(kFace));
    Edge(painter, all, kMidlight, kShadow);
    Edge(painter, all.adjusted(1, 1, -1, -1), kLight, kDark);
    const bool active = window()->isActiveWindow();
    const QRect caption = CaptionRect(size());
    painter.fillRect(caption, QColor(active ? kActiveCaption : kInactiveCaption));
    TFont bold;
    bold.SetStyle({.Bold = true});
    QFont font = ToQFont(bold);
    // The classic bitmap face has no bold cut: each glyph is struck twice, a pixel
    // apart, and takes a pixel more room.
    const bool struck_twice = !QFontDatabase::isSmoothlyScalable(QFontInfo(font).family());
    if (struck_twice) font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(font);
    painter.setPen(QColor(active ? kActiveCaptionText : kInactiveCaptionText));
    const QRect text = caption.adjusted(kCaptionTextIndent, 0, 0, 0)
                           .intersected(QRect(0, 0, close_box_->x() - kCloseBoxMargin, height()));
    const QString title =
        painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    DrawText(painter, text, flags, title);
    if (struck_twice) DrawText(painter, text.translated(1, 0), flags, title);
  }

  // Dragging the caption moves the window; a double click does nothing, as there is
  // nothing to maximise.
  void mousePressEvent(QMouseEvent* event) override {
    const bool on_caption = CaptionRect(size()).contains(event->position().toPoint());
    if (!on_caption || event->button() != Qt::LeftButton) {
      event->ignore();
      return;
    }
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    event->setAccepted(CaptionRect(size()).contains(event->position().toPoint()));
  }

 private:
  void Fit() {
    setGeometry(parentWidget()->rect());
    client_->setGeometry(ClientRect(size()));
    const QRect caption = CaptionRect(size());
    close_box_->move(caption.right() + 1 - kCloseBoxMargin - kCloseBoxSize.width(),
                     caption.top() + kCloseBoxMargin);
  }

  QWidget* client_;
  CloseBox* close_box_;
};

// Moves the widget's child widgets to another parent, each at its place and as
// shown or hidden as before.
void MoveChildren(QWidget& from, QWidget& to, const QWidget* except) {
  for (QWidget* child : from.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == except || child->isWindow()) continue;
    const bool hidden = child->isHidden();
    child->setParent(&to);
    if (!hidden) child->show();
  }
}

}  // namespace

bool DrawsDialogFrames() {
  static const bool drawn = [] {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    return !Offers(WaylandGlobals(), "zxdg_decoration_manager_v1");
  }();
  return drawn;
}

DrawnFrame::DrawnFrame(QWidget& window) : window_(window) {
  auto* frame = new FrameWidget(window);
  frame_ = frame;
  client_ = frame->Client();
  MoveChildren(window, *client_, frame);
  frame->show();
}

DrawnFrame::~DrawnFrame() {
  MoveChildren(*client_, window_, nullptr);
  delete frame_;
}

QSize DrawnFrame::Around(QSize client) {
  return client + QSize(2 * kBorder, kClientTop + kBorder);
}

}  // namespace vcl::qt
