#pragma once
// Strikes of a bitmap font file re-encoded as BDF text, which Qt can draw.

#include <QByteArray>
#include <vector>

namespace vcl::qt {

// Each strike of the font file at `path` that has glyphs. None when the file is not
// a regular file of a font's size, or any strike's header or glyph is out of bounds:
// such a file is taken as missing.
std::vector<QByteArray> BitmapStrikesAsBdf(const char* path);

}  // namespace vcl::qt
