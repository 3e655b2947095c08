#pragma once
// The Qt 6 backend: real windows on X11 and Wayland.

#include <memory>

#include "vcl/platform.h"

namespace vcl::qt {

// Opens the display and returns the platform. Command-line arguments are ignored.
// Without a usable display it prints one line to stderr and exits with code 1.
std::unique_ptr<vcl::Platform> Open(int& argc, char** argv);

}  // namespace vcl::qt
