// Prints every form of the program as laid out, on the headless backend, as JSON (see
// describe.h).

#include <cstdio>

#include "app/startup.h"
#include "tools/describe/describe.h"
#include "vcl/application.h"
#include "vcl/headless/headless.h"

int main() {
  vcl::headless::HeadlessPlatform platform;
  vcl::TApplication application{platform};
  StartUp();
  std::fputs(ToJson(DescribeForms(application)).c_str(), stdout);
}
