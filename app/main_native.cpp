// The program's main block on our own backends: open the display, start up, run, exit 0.

#include "app/startup.h"
#include "vcl/application.h"
#include "vcl/x11/x11_platform.h"

int main() {
  const auto platform = vcl::x11::Open();
  vcl::TApplication application(*platform);
  StartUp();
  vcl::Application->Run();
  return 0;
}
