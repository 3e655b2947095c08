#pragma once
// The system's headers, always after the layer's types: the system defines the
// key names (VK_TAB, VK_RETURN...) as macros, which would break the layer's own
// enumeration of them.

#include "vcl/types.h"
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on
