// Images: the picture at the top left, or stretched pixel by pixel to the control;
// never smoothed, at any screen scale.

#include <QPainter>

#include "vcl/controls.h"
#include "vcl/qt/clickable.h"
#include "vcl/qt/look.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {

class ImageWidget : public Clickable<> {
 public:
  using Clickable::Clickable;
  void SetImage(QImage image, bool stretch) {
    image_ = std::move(image);
    stretch_ = stretch;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Stretched in layout pixels first, so a scaled screen shows each of those pixels
    // as one solid block, exactly as the unscaled window does.
    if (stretch_)
      painter.drawImage(0, 0, image_.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else
      painter.drawImage(0, 0, image_);
  }

 private:
  QImage image_;
  bool stretch_ = false;
};

class ImagePeer : public WidgetPeer {
 public:
  explicit ImagePeer(TControl& image) : WidgetPeer(image) {
    Adopt(new ImageWidget(image, ParentContainer()));
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    if (aspect != Aspect::Picture) return;
    const auto& image = static_cast<const TImage&>(Control());
    static_cast<ImageWidget*>(Widget())->SetImage(ToQImage(image.Picture()), image.Stretch());
  }
};

}  // namespace

std::unique_ptr<WidgetPeer> MakeImagePeer(TControl& image) {
  return std::make_unique<ImagePeer>(image);
}

}  // namespace vcl::qt
