/*
 * Paints a small character table, enlarged by a whole factor, into one shared-memory buffer and
 * attaches it to a surface that stays unchanged afterwards. If the buffer cannot be made, the
 * constructor stops before creating the surface, which then stays null.
 */
#include "vcl/wayland/arrow_cursor.h"

#include <wayland-client.h>

#include <string_view>

#include "vcl/render/pixels.h"

namespace vcl::wayland {

namespace {

// k: outline, w: fill, anything else clear.
constexpr std::string_view kArrow[] = {
    "k",        "kk",        "kwk",        "kwwk",        "kwwwk",        "kwwwwk",   "kwwwwwk",
    "kwwwwwwk", "kwwwwwwwk", "kwwwwwwwwk", "kwwwwwwwwwk", "kwwwwwwkkkkk", "kwwwkwwk", "kwwkkwwk",
    "kwk kwwk", "kk   kwwk", "k    kwwk",  "      kwwk",  "       kk",
};
// These must match the table: 19 rows, the longest 12 characters.
constexpr int kWidth = 12, kHeight = 19;

}  // namespace

ArrowCursor::ArrowCursor(wl_compositor* compositor, wl_shm* shm, int scale) {
  render::Pixels pixels;
  pixels.Resize(kWidth * scale, kHeight * scale);
  for (int y = 0; y < pixels.height; ++y) {
    const std::string_view row = kArrow[y / scale];
    for (int x = 0; x < pixels.width; ++x) {
      // At scale 2, buffer columns 14 and 15 both read column 7 of the row; past the end of a
      // short row the pixel is clear.
      const std::size_t at = std::size_t(x / scale);
      const char pixel = at < row.size() ? row[at] : ' ';
      pixels.data[std::size_t(y * pixels.width + x)] = pixel == 'k'   ? 0xff000000u
                                                       : pixel == 'w' ? 0xffffffffu
                                                                      : 0;
    }
  }
  buffer_ = ShmBuffer::Make(shm, pixels.width, pixels.height, ShmBuffer::Kind::Clear);
  if (!buffer_) return;
  buffer_->Fill(pixels);
  surface_ = wl_compositor_create_surface(compositor);
  wl_surface_set_buffer_scale(surface_, scale);
  wl_surface_attach(surface_, buffer_->Native(), 0, 0);
  // Damage is given in surface coordinates, so the size here is unscaled although the buffer is
  // larger.
  wl_surface_damage(surface_, 0, 0, kWidth, kHeight);
  wl_surface_commit(surface_);
}

ArrowCursor::~ArrowCursor() {
  if (surface_) wl_surface_destroy(surface_);
}

}  // namespace vcl::wayland
