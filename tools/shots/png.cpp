/*
 * Writes a picture as a PNG file of three chunks: header, compressed pixels and end mark.
 * WritePng() lays out the rows and compresses them in memory, then Chunk() frames each block,
 * using Put32() for its length and checksum.
 */
#include "tools/shots/png.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace shots {

namespace {

// Highest byte first, as PNG requires: 0x01020304 is stored as 1, 2, 3, 4.
void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

void Chunk(std::ofstream& file, const char* type, const std::vector<unsigned char>& data) {
  std::vector<unsigned char> chunk;
  Put32(chunk, std::uint32_t(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, hence the skip of 4 bytes.
  Put32(chunk, std::uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
  file.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(chunk.size()));
}

}  // namespace

bool WritePng(const std::string& path, const vcl::render::Pixels& pixels) {
  std::vector<unsigned char> raw;
  // One filter byte and three colour bytes a pixel: a row of 2 pixels takes 7.
  raw.reserve(std::size_t(pixels.height) * (std::size_t(pixels.width) * 3 + 1));
  for (int y = 0; y < pixels.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t p = pixels.At(x, y);
      raw.insert(raw.end(), {static_cast<unsigned char>(p >> 16),
                             static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)});
    }
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<unsigned char> packed(size);
  // Returns before the file is opened, so a failed compression leaves an existing file untouched.
  // On success size holds the real length, to which the buffer is then cut.
  if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  packed.resize(size);
  std::vector<unsigned char> header;
  Put32(header, std::uint32_t(pixels.width));
  Put32(header, std::uint32_t(pixels.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  std::ofstream file(path, std::ios::binary);
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  file.write(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});
  // A failed open or write leaves the stream in a failed state, so one check covers them all.
  return bool(file);
}

}  // namespace shots
