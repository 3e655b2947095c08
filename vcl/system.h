#pragma once
// The few system calls the forms make.

#include <cstdint>

namespace vcl {

using HMODULE = void*;

// The handle of an already loaded module, or null.
HMODULE GetModuleHandleA(const char* module_name);
// Releases one reference to a module; a null handle does nothing.
bool FreeLibrary(HMODULE module);

// Total size in bytes of a drive (3 is C:, the system volume), -1 when it
// cannot be read.
std::int64_t DiskSize(int drive);

}  // namespace vcl
