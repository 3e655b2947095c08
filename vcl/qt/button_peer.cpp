// Push buttons and the help-kind bitmap button.

#include <QPixmap>
#include <QPushButton>

#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {

// The help glyph: a teal question mark.
const char* const kHelpGlyph[] = {
    "10 12 2 1",  "  c None",   ". c #008080", "   ....   ", "  ......  ",
    " ..    .. ", " ..    .. ", "       .. ",  "      ..  ", "     ..   ",
    "    ..    ", "    ..    ", "          ",  "    ..    ", "    ..    ",
};

// The glyph with copies enlarged pixel by pixel for scaled screens. Qt picks a copy
// by its size alone and smooths whatever it has to scale, so the button asks for
// exactly the glyph's size.
QIcon CrispIcon(const QPixmap& glyph) {
  QIcon icon(glyph);
  for (int ratio = 2; ratio <= 3; ++ratio) {
    QPixmap enlarged =
        glyph.scaled(glyph.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    enlarged.setDevicePixelRatio(ratio);
    icon.addPixmap(enlarged);
  }
  return icon;
}

class ButtonPeer : public WidgetPeer {
 public:
  explicit ButtonPeer(TControl& button) : WidgetPeer(button) {
    auto* widget = new QPushButton(ParentContainer());
    // Leaves room for the default button's black frame; Enter is the layer's anyway.
    widget->setAutoDefault(true);
    QObject::connect(widget, &QPushButton::clicked, [&button] { input::Click(button); });
    Adopt(widget);
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto& widget = *static_cast<QPushButton*>(Widget());
    const TControl& button = Control();
    switch (aspect) {
      case Aspect::Caption:
        widget.setText(QString::fromStdString(button.Caption()));
        // The layer handles mnemonics; Qt's own shortcut would press the button twice.
        widget.setShortcut(QKeySequence());
        break;
      case Aspect::Style:
        if (TForm* form = button.Form()) ShowDefaultButton(*form);
        break;
      case Aspect::Picture:
        if (button.Kind() != ControlKind::BitBtn) break;
        if (static_cast<const TBitBtn&>(button).BitBtnKind() == bkHelp) {
          const QPixmap glyph(kHelpGlyph);
          widget.setIconSize(glyph.size());
          widget.setIcon(CrispIcon(glyph));
        } else {
          widget.setIcon(QIcon());
        }
        break;
      default:
        break;
    }
  }
};

}  // namespace

void ShowDefaultButton(const TForm& form) {
  WidgetPeer* form_peer = PeerOf(form);
  if (!form_peer || !form_peer->Widget()) return;
  const TButton* looks_default = form.ButtonThatLooksDefault();
  for (QPushButton* widget : form_peer->Widget()->findChildren<QPushButton*>()) {
    const TControl* control = ControlOf(widget);
    widget->setDefault(control && control == looks_default);
  }
}

std::unique_ptr<WidgetPeer> MakeButtonPeer(TControl& button) {
  return std::make_unique<ButtonPeer>(button);
}

}  // namespace vcl::qt
