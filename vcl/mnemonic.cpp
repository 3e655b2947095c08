/*
 * Both scans consume "&&" as a pair, so its second "&" never marks a letter: "Save && E&xit" gives
 * 'X' and displays as "Save & Exit".
 */
#include "vcl/mnemonic.h"

#include <cctype>

namespace vcl {

char MnemonicOf(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&')
      return char(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    ++i;  // a literal ampersand
  }
  return 0;
}

std::string WithoutMnemonicMarks(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A trailing "&" has nothing to mark and is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace vcl
