#pragma once
// The narrow interface between the layer and a backend's native objects.

namespace vcl {

enum class ControlKind {
  Form,
  Label,
  Button,
  BitBtn,
  Image,
  Panel,
  GroupBox,
  Edit,
  CheckBox,
  ComboBox,
  RadioGroup,
  ProgressBar,
};

// What changed on a control; the peer reads the new state from the control.
enum class Aspect {
  Bounds,
  Visible,
  Enabled,
  Caption,  // also the text of an edit or combo box
  Font,
  Style,  // everything fixed by the form resource: alignment, wrap, frame, bevels...
  Value,  // progress position, check state, item index
  Items,
  Picture,
  Focus,   // the control was given the keyboard focus
  Modal,   // a form enters or leaves its modal show
  Center,  // a form is placed in the middle of the screen (first showing)
  Raise,   // a form comes to the front
  // A button starts or stops looking like the default one (ButtonThatLooksDefault):
  // sent to exactly the buttons whose look changes.
  DefaultLook,
};

// Made by the backend; the layer then syncs every aspect once, in one order.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Sync(Aspect aspect) = 0;
};

}  // namespace vcl
