// Build-time tool: renders the program's heart icon as a square PNG of the given size.
//   render_icon <size> <out.png>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "packaging/icons/image.h"
#include "packaging/icons/png.h"
#include "res/pictures.h"

// Exit codes: 2 for a wrong number of arguments, 1 for a failure reported on stderr, 0 once the
// file is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_icon <size> <out.png>\n");
    return 2;
  }
  try {
    // Text that does not begin with a number, or a number too large for int, throws and ends in
    // the handler below.
    const int size = std::stoi(argv[1]);
    if (size <= 0) throw std::invalid_argument("size must be positive");
    const auto png =
        packaging::EncodePng(packaging::Scaled(vcl::TPicture::FromXpm(res::Heart()), size, size));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Also catches a file that could not be opened, because the stream stays failed from then on.
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
