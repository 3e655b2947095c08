#include "vcl/system.h"

namespace vcl {

// No system library of that kind is ever loaded here: the handle is null and
// releasing it does nothing.
HMODULE GetModuleHandleA(const char*) {
  return nullptr;
}

bool FreeLibrary(HMODULE module) {
  return module != nullptr;
}

}  // namespace vcl
