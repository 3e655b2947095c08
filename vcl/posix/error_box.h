#pragma once
// The platform's standard error box on a backend that draws its windows itself: a
// dialog of the layer's own controls, the stop sign, the message and one OK button.

#include <string>

namespace vcl {
class TForm;
}

namespace vcl::posix {

// Shows it modally; returns when it is dismissed.
void ShowErrorBox(const std::string& caption, const std::string& text);
// The box on the screen now, or null. Its controls are named "Icon", "Message" and "OK".
TForm* ShownErrorBox();

}  // namespace vcl::posix
