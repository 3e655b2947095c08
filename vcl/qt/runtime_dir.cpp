// Qt asks for the runtime directory at start-up whatever the platform. Without a usable
// one it makes /tmp/runtime-USER (looking the user up to name it), and it corrects the
// mode of one that is not private. The program writes nothing there, so any private
// directory of the user's that already exists serves: the session's if it is only
// unannounced, else a home that is private, as Debian makes them.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "vcl/qt/environment.h"

namespace vcl::qt {

namespace {

// What Qt accepts as it is: a directory, no link, owned by the user, mode 0700.
bool Private(const std::string& path) {
  struct stat info {};
  return path.starts_with('/') && lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

}  // namespace

void SettleRuntimeDir() {
  const char* announced = std::getenv("XDG_RUNTIME_DIR");
  if (announced && Private(announced)) return;
  const char* home = std::getenv("HOME");
  for (const std::string& candidate :
       {"/run/user/" + std::to_string(geteuid()), std::string(home ? home : "")}) {
    if (Private(candidate)) {
      setenv("XDG_RUNTIME_DIR", candidate.c_str(), 1);
      return;
    }
  }
  std::fputs("jestro: no private runtime directory (XDG_RUNTIME_DIR)\n", stderr);
  std::exit(1);
}

}  // namespace vcl::qt
