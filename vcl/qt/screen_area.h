#pragma once
// Where windows are centred and what a maximised one fills.

#include <QRect>

namespace vcl::qt {

QRect PrimaryScreenArea();

}  // namespace vcl::qt
