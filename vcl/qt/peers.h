#pragma once
// The native objects of each kind of control.

#include <memory>

#include "vcl/qt/widget_peer.h"

namespace vcl {
class TForm;
}

namespace vcl::qt {

std::unique_ptr<WidgetPeer> MakeFormPeer(TControl& form);
std::unique_ptr<WidgetPeer> MakeLabelPeer(TControl& label);
std::unique_ptr<WidgetPeer> MakeButtonPeer(TControl& button);
std::unique_ptr<WidgetPeer> MakeImagePeer(TControl& image);
std::unique_ptr<WidgetPeer> MakePanelPeer(TControl& panel);
std::unique_ptr<WidgetPeer> MakeGroupBoxPeer(TControl& group);
std::unique_ptr<WidgetPeer> MakeEditPeer(TControl& edit);
std::unique_ptr<WidgetPeer> MakeComboBoxPeer(TControl& combo);
std::unique_ptr<WidgetPeer> MakeCheckBoxPeer(TControl& box);
std::unique_ptr<WidgetPeer> MakeRadioGroupPeer(TControl& group);
std::unique_ptr<WidgetPeer> MakeProgressBarPeer(TControl& bar);

// Draws the button the form says looks default as such, and the others plain.
void ShowDefaultButton(const TForm& form);

}  // namespace vcl::qt
