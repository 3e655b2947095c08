#pragma once
// The program's own environment, settled before the toolkit starts. Each step either
// leaves things so that the run goes on as usual or ends the program with one line on
// stderr and exit code 1.

namespace vcl::qt {

// Closed standard descriptors are opened on /dev/null, so nothing opened later (the
// display's connection above all) takes their place; a write to a stream nobody reads
// fails instead of ending the program.
void GuardStandardStreams();

// Gives the toolkit a private runtime directory that already exists.
void SettleRuntimeDir();

// Picks the display server the toolkit will use, as it would, and makes sure it answers.
void ChooseDisplay();

// Whether the session announces a Wayland compositor (the X server, if any, is then its).
bool InWaylandSession();

}  // namespace vcl::qt
