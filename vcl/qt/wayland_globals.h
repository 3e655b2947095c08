#pragma once
// What the Wayland compositor offers, read from its registry.

#include <string>
#include <vector>

namespace vcl::qt {

// The interface names of the compositor's globals, from a short connection of our
// own to the display Qt uses; empty when it cannot be reached.
std::vector<std::string> WaylandGlobals();

}  // namespace vcl::qt
