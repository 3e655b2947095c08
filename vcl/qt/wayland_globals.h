#pragma once
// What the Wayland compositor offers, read from its registry.

#include <string>
#include <vector>

namespace vcl::qt {

// The interface names of the compositor's globals, from a short connection of our
// own to the session's display, asked once; empty when it cannot be reached or does
// not answer within a few seconds.
const std::vector<std::string>& WaylandGlobals();

bool Offers(const std::vector<std::string>& globals, const char* interface);

// Whether a translucent full-screen window shows what lies beneath it, one on each
// output, above the panels. The compositors of the Plasma family (they offer its
// shell) do; weston and mutter paint a black backdrop behind one.
bool FullScreenShowsDesktop(const std::vector<std::string>& globals);

// Whether the compositor may take a window out of view without a sign to its client,
// X or Wayland: those that offer the wlroots layer shell without Plasma's shell (sway
// and its kin) tile windows, and hide one in a scratchpad or on another workspace.
bool HidesWindowsUnseen(const std::vector<std::string>& globals);

}  // namespace vcl::qt
