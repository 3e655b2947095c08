#pragma once
// The Win32 backend: native windows and standard controls on Windows.

#include <memory>

#include "vcl/platform.h"

namespace vcl::win32 {

// Registers the window classes and makes the application's own window.
std::unique_ptr<vcl::Platform> Open();

}  // namespace vcl::win32
