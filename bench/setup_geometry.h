// The setup window's client size and its controls' rects, as bench/run reads them from the
// forms' description and passes them: WIDTH HEIGHT, then X Y W H of Label1, Label2,
// Button1 and Button2.

#pragma once

#include <cstdio>
#include <cstdlib>

struct Box {
  int x, y, width, height;
};

struct SetupGeometry {
  int width, height;
  Box label1, label2, install, cancel;
};

inline SetupGeometry ReadSetupGeometry(int argc, char** argv) {
  constexpr int kNumbers = 18;
  int numbers[kNumbers] = {};
  bool read = argc > kNumbers;
  for (int i = 0; read && i < kNumbers; ++i) {
    char* end = nullptr;
    const long number = std::strtol(argv[i + 1], &end, 10);
    read = end != argv[i + 1] && *end == '\0' && number >= 0 && number <= 0xffff;
    numbers[i] = static_cast<int>(number);
  }
  if (!read) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT, then X Y W H of Label1 Label2 Button1 Button2\n",
                 argv[0]);
    std::exit(1);
  }
  const auto box = [&numbers](int at) {
    return Box{numbers[at], numbers[at + 1], numbers[at + 2], numbers[at + 3]};
  };
  return {numbers[0], numbers[1], box(2), box(6), box(10), box(14)};
}
