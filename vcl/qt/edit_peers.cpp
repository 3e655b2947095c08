// Edit boxes and the editable drop-down combo box: the text typed goes to the layer.

#include <QComboBox>
#include <QLineEdit>

#include "vcl/control.h"
#include "vcl/input.h"
#include "vcl/qt/look.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {

// Reports each edit of the line to the layer; a refused edit is undone.
void ReportEdits(QLineEdit& line, TControl& control) {
  QObject::connect(&line, &QLineEdit::textEdited, [&line, &control](const QString& text) {
    input::TextEdited(static_cast<TWinControl&>(control), text.toStdString());
    const QString stored = QString::fromStdString(control.Caption());
    if (stored != text) line.setText(stored);
  });
}

class EditPeer : public WidgetPeer {
 public:
  explicit EditPeer(TControl& edit) : WidgetPeer(edit) {
    auto* line = NewLineEdit(ParentContainer());
    ReportEdits(*line, edit);
    Adopt(line);
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto& line = *static_cast<QLineEdit*>(Widget());
    const QString text = QString::fromStdString(Control().Caption());
    if (aspect == Aspect::Caption && line.text() != text) line.setText(text);
  }
};

class ComboBoxPeer : public WidgetPeer {
 public:
  explicit ComboBoxPeer(TControl& combo) : WidgetPeer(combo) {
    auto* box = new QComboBox(ParentContainer());
    box->setEditable(true);
    box->setLineEdit(NewLineEdit(box));
    // Else the completer eats Enter and Enter adds an item.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    ReportEdits(*box->lineEdit(), combo);
    Adopt(box);
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto& box = *static_cast<QComboBox*>(Widget());
    const QString text = QString::fromStdString(Control().Caption());
    if (aspect == Aspect::Caption && box.currentText() != text) box.setEditText(text);
  }
};

}  // namespace

std::unique_ptr<WidgetPeer> MakeEditPeer(TControl& edit) {
  return std::make_unique<EditPeer>(edit);
}

std::unique_ptr<WidgetPeer> MakeComboBoxPeer(TControl& combo) {
  return std::make_unique<ComboBoxPeer>(combo);
}

}  // namespace vcl::qt
