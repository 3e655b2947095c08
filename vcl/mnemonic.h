#pragma once
// Captions mark their keyboard mnemonic with "&"; "&&" stands for one "&".

#include <string>
#include <string_view>

namespace vcl {

// The upper-case mnemonic letter of a caption, or 0.
char MnemonicOf(std::string_view caption);
// The caption as displayed, without its marks.
std::string WithoutMnemonicMarks(std::string_view caption);

}  // namespace vcl
