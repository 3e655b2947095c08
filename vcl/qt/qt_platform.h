#pragma once
// The Qt 6 backend: real windows on X11 and Wayland.

#include <memory>

#include "vcl/platform.h"

namespace vcl::qt {

// Opens the display and returns the platform. Command-line arguments are ignored.
// Only a display server that answers will do (X11 or Wayland): in any other
// environment it prints one line to stderr and exits with code 1.
std::unique_ptr<vcl::Platform> Open(int& argc, char** argv);

// Real widgets on Qt's offscreen platform, with no display: for tests and tools.
std::unique_ptr<vcl::Platform> OpenOffscreen();

}  // namespace vcl::qt
