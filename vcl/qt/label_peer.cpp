// Labels draw their own text: "&" underlines the mnemonic, "&&" shows one "&";
// a transparent label leaves its parent showing around the text.

#include <QPainter>

#include "vcl/controls.h"
#include "vcl/qt/clickable.h"
#include "vcl/qt/look.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {

// Paints a caption through the shared DrawText and repaints it when the peer hears that the
// caption or style changed. The widget keeps no copy of the label's properties: each paint reads
// them from the control again, so a sync only has to schedule an update.
int AlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return Qt::AlignRight;
    case taCenter:
      return Qt::AlignHCenter;
    case taLeftJustify:
      break;
  }
  return Qt::AlignLeft;
}

class LabelWidget : public Clickable<> {
 public:
  using Clickable::Clickable;
  const TLabel& Label() const { return static_cast<const TLabel&>(Control()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!Label().Transparent()) painter.fillRect(rect(), palette().color(QPalette::Window));
    // DrawText takes the mnemonic flag as the request to draw the underline itself. Without word
    // wrap, lines break only at newlines in the caption.
    const int flags = AlignmentOf(Label().Alignment()) | Qt::AlignTop | Qt::TextShowMnemonic |
                      (Label().WordWrap() ? Qt::TextWordWrap : 0);
    const QString text = QString::fromStdString(Label().Caption());
    if (!Label().EffectivelyEnabled()) {
      // Classic embossed grey: a white copy one pixel down and right.
      painter.setPen(QColor(kLight));
      // The light copy goes first, so the dark text at the true position covers it where they
      // overlap; the other order would leave light pixels across the letters.
      DrawText(painter, rect().translated(1, 1), flags, text);
      painter.setPen(QColor(kDark));
    } else {
      painter.setPen(palette().color(QPalette::WindowText));
    }
    DrawText(painter, rect(), flags, text);
  }
};

class LabelPeer : public WidgetPeer {
 public:
  explicit LabelPeer(TControl& label) : WidgetPeer(label) {
    Adopt(new LabelWidget(label, ParentContainer()));
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    if (aspect == Aspect::Caption || aspect == Aspect::Style) Widget()->update();
  }
};

}  // namespace

std::unique_ptr<WidgetPeer> MakeLabelPeer(TControl& label) {
  return std::make_unique<LabelPeer>(label);
}

}  // namespace vcl::qt
