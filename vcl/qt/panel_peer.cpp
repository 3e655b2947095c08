// Panels with classic bevels, and group boxes with their caption frame.

#include <QGroupBox>
#include <QPainter>

#include "vcl/controls.h"
#include "vcl/qt/clickable.h"
#include "vcl/qt/look.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {

// One bevel ring of the given width just inside the rectangle; returns what is left inside.
QRect DrawBevel(QPainter& painter, QRect rect, TBevelCut cut, int width) {
  // An absent bevel takes no width, so the next one starts at the same edge.
  if (cut == bvNone) return rect;
  const QColor top_left(cut == bvRaised ? kLight : kDark);
  const QColor bottom_right(cut == bvRaised ? kDark : kLight);
  // Each pass draws a one-pixel ring, then shrinks the rectangle by one on every side: 100 by 40
  // with width 2 gets two rings and returns as 96 by 36. A width of zero leaves it unchanged.
  for (int i = 0; i < width; ++i) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, top_left);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), top_left);
    // Drawn after the top and left edges, so the top right and bottom left corner pixels take this
    // colour.
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottom_right);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottom_right);
    rect.adjust(1, 1, -1, -1);
  }
  return rect;
}

class PanelWidget : public Clickable<> {
 public:
  using Clickable::Clickable;
  const TPanel& Panel() const { return static_cast<const TPanel&>(Control()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QRect inside = DrawBevel(painter, rect(), Panel().BevelOuter(), Panel().BevelWidth());
    // The inner bevel starts from what the outer one left, and the caption is centred in what
    // remains after both.
    inside = DrawBevel(painter, inside, Panel().BevelInner(), Panel().BevelWidth());
    painter.setPen(palette().color(QPalette::WindowText));
    DrawText(painter, inside, Qt::AlignCenter | Qt::TextShowMnemonic,
             QString::fromStdString(Panel().Caption()));
  }
};

class PanelPeer : public WidgetPeer {
 public:
  explicit PanelPeer(TControl& panel) : WidgetPeer(panel) {
    Adopt(new PanelWidget(panel, ParentContainer()));
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    if (aspect == Aspect::Caption || aspect == Aspect::Style) Widget()->update();
  }
};

class GroupBoxPeer : public WidgetPeer {
 public:
  explicit GroupBoxPeer(TControl& group) : WidgetPeer(group) {
    Adopt(new QGroupBox(ParentContainer()));
  }

 protected:
  // QGroupBox paints its own title, so the caption is handed over here, while a panel reads its
  // caption at each paint and needs only an update.
  void SyncOwn(Aspect aspect) override {
    if (aspect == Aspect::Caption)
      static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(Control().Caption()));
  }
};

}  // namespace

std::unique_ptr<WidgetPeer> MakePanelPeer(TControl& panel) {
  return std::make_unique<PanelPeer>(panel);
}

std::unique_ptr<WidgetPeer> MakeGroupBoxPeer(TControl& group) {
  return std::make_unique<GroupBoxPeer>(group);
}

}  // namespace vcl::qt
