// The program's main block: open the display, start up, run, exit 0.

#include "app/display_choice.h"
#include "app/startup.h"
#include "vcl/application.h"

int main() {
  const auto platform = OpenDisplay();
  vcl::TApplication application(*platform);
  StartUp();
  vcl::Application->Run();
  return 0;
}
