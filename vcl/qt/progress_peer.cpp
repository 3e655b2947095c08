// The progress bar: classic navy blocks, no text.

#include <QProgressBar>

#include "vcl/controls.h"
#include "vcl/qt/look.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {

class ProgressBarPeer : public WidgetPeer {
 public:
  explicit ProgressBarPeer(TControl& bar) : WidgetPeer(bar) {
    auto* widget = new QProgressBar(ParentContainer());
    widget->setStyle(ProgressStyle());
    widget->setTextVisible(false);
    Adopt(widget);
  }

 protected:
  // The range goes in before the value because QProgressBar ignores a value outside its current
  // range: going from 0..10 at 5 to 0..100 at 50, the 50 would be dropped if it came first.
  void SyncOwn(Aspect aspect) override {
    if (aspect != Aspect::Value) return;
    auto& widget = *static_cast<QProgressBar*>(Widget());
    // Holds because MakePeer picks this peer by ControlKind::ProgressBar.
    const auto& bar = static_cast<const TProgressBar&>(Control());
    widget.setRange(bar.Min(), bar.Max());
    widget.setValue(bar.Position());
  }
};

}  // namespace

std::unique_ptr<WidgetPeer> MakeProgressBarPeer(TControl& bar) {
  return std::make_unique<ProgressBarPeer>(bar);
}

}  // namespace vcl::qt
