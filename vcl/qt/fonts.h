#pragma once
// The program's own font set: the few faces it draws with, and none of the user's
// font configuration.

namespace vcl::qt {

// Before the toolkit starts: makes fontconfig know only these faces and rules, read
// from no configuration file and writing no cache. A FONTCONFIG_FILE the user set
// is left to win.
void UseOwnFonts();

// Once the toolkit runs: Wine's bitmap "MS Sans Serif" as an application font, when
// fonts-wine is installed and the screen's scale is a whole number. False when it is
// not added.
bool AddClassicDialogFont();

}  // namespace vcl::qt
