// Check boxes and radio groups. The layer owns the state: after each native
// change the widgets are set back to what the layer decided.

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "vcl/controls.h"
#include "vcl/input.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {

// Qt has already flipped the box when clicked fires, so the handler reports the click first and
// then copies the layer's answer back over the flip. setChecked does not emit clicked, so the copy
// cannot start another round.
class CheckBoxPeer : public WidgetPeer {
 public:
  explicit CheckBoxPeer(TControl& box) : WidgetPeer(box) {
    auto* widget = new QCheckBox(ParentContainer());
    QObject::connect(widget, &QCheckBox::clicked, [this] {
      input::Click(Control());
      SyncOwn(Aspect::Value);
    });
    Adopt(widget);
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto& widget = *static_cast<QCheckBox*>(Widget());
    const auto& box = static_cast<const TCheckBox&>(Control());
    if (aspect == Aspect::Caption) {
      widget.setText(QString::fromStdString(box.Caption()));
      // Must follow setText, which installs a shortcut of its own for a caption with an "&" mark.
      widget.setShortcut(QKeySequence());
    } else if (aspect == Aspect::Value) {
      widget.setChecked(box.Checked());
    }
  }
};

// A group box with one radio button per item. Button i stands for item i throughout: focus,
// geometry, the check mark and the index reported on a click all rely on that order.
class RadioGroupPeer : public WidgetPeer {
 public:
  explicit RadioGroupPeer(TControl& group) : WidgetPeer(group) {
    Adopt(new QGroupBox(ParentContainer()));
  }

  // With no item chosen (-1) or an index past the buttons, focus goes to the first button; a group
  // without items takes it itself.
  QWidget* FocusTarget() const override {
    const int index = Group().ItemIndex();
    if (index >= 0 && index < buttons_.size()) return buttons_[index];
    return buttons_.isEmpty() ? Widget() : buttons_.front();
  }

 protected:
  void SyncBounds() override {
    WidgetPeer::SyncBounds();
    Arrange();
  }

  void SyncOwn(Aspect aspect) override {
    switch (aspect) {
      case Aspect::Caption:
        static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(Group().Caption()));
        break;
      case Aspect::Items:
        MakeButtons();
        break;
      case Aspect::Value:
        ShowChecked();
        break;
      default:
        break;
    }
  }

 private:
  TRadioGroup& Group() const { return static_cast<TRadioGroup&>(Control()); }

  void MakeButtons() {
    // Deletes the widgets at once but leaves the pointers in the list, so the list is cleared
    // before anything reads it.
    qDeleteAll(buttons_);
    buttons_.clear();
    const auto& items = Group().Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* button = new QRadioButton(QString::fromStdString(items[i]), Widget());
      button->setShortcut(QKeySequence());
      // Mouse clicks and arrow keys both come through clicked().
      QObject::connect(button, &QRadioButton::clicked, [this, i] {
        input::ItemChosen(Group(), int(i));
        ShowChecked();
      });
      // Qt keeps a child hidden when it is added to a parent that is already visible, until it is
      // shown explicitly.
      button->show();
      buttons_.push_back(button);
    }
    // Fresh buttons have neither place nor check mark, so a rebuild ends with both passes.
    Arrange();
    ShowChecked();
  }

  void Arrange() {
    // The caption's height is measured in the group box's current font and passed to the layer,
    // which works out the item rectangles.
    const int caption = Widget()->fontMetrics().height();
    for (int i = 0; i < buttons_.size(); ++i) {
      const TRect item = Group().ItemBounds(i, caption);
      buttons_[i]->setGeometry(item.Left, item.Top, item.Width, item.Height);
    }
  }

  void ShowChecked() {
    const int index = Group().ItemIndex();
    for (int i = 0; i < buttons_.size(); ++i) {
      // An exclusive button cannot be cleared directly.
      buttons_[i]->setAutoExclusive(false);
      // Index -1 equals no i, so every button ends up cleared. With three items and index 1 the
      // result is off, on, off.
      buttons_[i]->setChecked(i == index);
      buttons_[i]->setAutoExclusive(true);
    }
  }

  QList<QRadioButton*> buttons_;
};

}  // namespace

std::unique_ptr<WidgetPeer> MakeCheckBoxPeer(TControl& box) {
  return std::make_unique<CheckBoxPeer>(box);
}

std::unique_ptr<WidgetPeer> MakeRadioGroupPeer(TControl& group) {
  return std::make_unique<RadioGroupPeer>(group);
}

}  // namespace vcl::qt
