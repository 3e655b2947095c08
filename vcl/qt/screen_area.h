#pragma once
// Where windows are centred and what a maximised one fills, and the monitors
// windows are kept on.

#include <QRect>

#include "vcl/monitors.h"

namespace vcl::qt {

QRect PrimaryScreenArea();
// The monitors, the primary one first; the primary screen area alone when Qt knows
// no monitor.
TDesktop CurrentDesktop();
TRect ToTRect(const QRect& rect);

}  // namespace vcl::qt
