// The program's main block: open the display, start up, run, exit 0.

#include "app/startup.h"
#include "vcl/application.h"
#include "vcl/qt/qt_platform.h"

int main(int argc, char** argv) {
  const auto platform = vcl::qt::Open(argc, argv);
  vcl::TApplication application(*platform);
  StartUp();
  vcl::Application->Run();
  return 0;
}
