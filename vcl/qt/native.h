#pragma once
// The native side of the layer's objects, for tests and tools built on this backend.

#include <QWidget>

#include "vcl/control.h"

namespace vcl::qt {

// The control's widget (a form's window), or null before its form was first shown.
QWidget* NativeWidget(const TControl& control);

}  // namespace vcl::qt
