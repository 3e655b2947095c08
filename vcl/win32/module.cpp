// The system's own module functions, behind the layer's portable names.

#include "vcl/system.h"
#include "vcl/win32/system_headers.h"

namespace vcl {

HMODULE GetModuleHandleA(const char* module_name) {
  return reinterpret_cast<HMODULE>(::GetModuleHandleA(module_name));
}

bool FreeLibrary(HMODULE module) {
  return module != nullptr && ::FreeLibrary(static_cast<::HMODULE>(module));
}

}  // namespace vcl
