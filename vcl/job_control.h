#pragma once
// A program started from a terminal can be stopped from it (Ctrl+Z, or touching
// the terminal from the background): stopped with its screen cover up, it would
// leave the desktop taking no clicks until someone typed `fg`.

namespace vcl {

// Makes the terminal's job-control stops pass this process by. POSIX only.
void IgnoreJobControlStops();

}  // namespace vcl
