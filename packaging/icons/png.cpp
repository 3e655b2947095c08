/*
 * Builds a complete indexed-colour PNG in memory. EncodePng turns the pixels into a palette and
 * rows of indices, Compressed packs the rows, and PutChunk frames each part with its length and
 * checksum. The chunks must be appended in the order used here, since PNG wants the palette before
 * the transparency and both before the image data.
 */
#include "packaging/icons/png.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string_view>

namespace packaging {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, as PNG requires: 300 becomes 00 00 01 2C.
void PutU32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
  PutU32(out, std::uint32_t(data.size()));
  // The checksum covers the type and the data but not the length, so its start is noted after the
  // length is written.
  const std::size_t crc_from = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const auto crc = crc32(0, out.data() + crc_from, uInt(out.size() - crc_from));
  PutU32(out, std::uint32_t(crc));
}

Bytes Compressed(const Bytes& raw) {
  // Worst-case size for the buffer; compress2 then overwrites it with the real size, to which the
  // buffer is cut.
  uLongf size = compressBound(uLong(raw.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("PNG: compression failed");
  packed.resize(size);
  return packed;
}

}  // namespace

Bytes EncodePng(const TImage& image) {
  // Palette in order of first appearance, so the same picture always gives the same file.
  std::map<std::uint32_t, std::uint8_t> index_of;
  Bytes palette, alpha;
  Bytes rows;  // each row: filter type 0, then one index per pixel
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    if (i % std::size_t(image.width) == 0) rows.push_back(0);
    const std::uint32_t argb = image.pixels[i];
    auto found = index_of.find(argb);
    if (found == index_of.end()) {
      // Tested before insertion, so index 255 is still given out and the 257th distinct colour
      // throws.
      if (index_of.size() == 256) throw std::invalid_argument("PNG: more than 256 colours");
      found = index_of.emplace(argb, std::uint8_t(index_of.size())).first;
      palette.insert(palette.end(),
                     {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb)});
      // Grows in step with the palette, so one index serves both.
      alpha.push_back(std::uint8_t(argb >> 24));
    }
    rows.push_back(found->second);
  }

  Bytes header;
  PutU32(header, std::uint32_t(image.width));
  PutU32(header, std::uint32_t(image.height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indices, palette, no interlace

  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "PLTE", palette);
  if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0xFF; }))
    PutChunk(png, "tRNS", alpha);
  PutChunk(png, "IDAT", Compressed(rows));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace packaging
