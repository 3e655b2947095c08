#pragma once
// The one line on stderr that ends a program that cannot run.

namespace vcl::posix {

// Writes `line` and a newline to stderr and ends the process with exit code 1. A stderr
// that takes nothing (a pipe nobody empties) is given a moment, never the program's end.
// Safe in a signal handler.
[[noreturn]] void Refuse(const char* line);

}  // namespace vcl::posix
