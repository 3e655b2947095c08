// The program's main block on Windows: the same start-up as everywhere, then run.

#include "app/startup.h"
#include "vcl/application.h"
#include "vcl/win32/system_headers.h"
#include "vcl/win32/win32_platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const auto platform = vcl::win32::Open();
  vcl::TApplication application(*platform);
  StartUp();
  vcl::Application->Run();
  // The windows go with the process. Destroyed one by one, each shown one would be
  // hidden first, and a hide may wait on a window manager that never answers.
  ExitProcess(0);
}
