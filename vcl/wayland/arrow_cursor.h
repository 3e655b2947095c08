#pragma once
// The classic arrow as the pointer's image over the program's windows, drawn here: no
// cursor theme is read. Pixel-doubled at scale 2.

#include <memory>

#include "vcl/wayland/shm_buffer.h"

struct wl_compositor;
struct wl_shm;
struct wl_surface;

namespace vcl::wayland {

class ArrowCursor {
 public:
  ArrowCursor(wl_compositor* compositor, wl_shm* shm, int scale);
  ~ArrowCursor();
  ArrowCursor(const ArrowCursor&) = delete;
  ArrowCursor& operator=(const ArrowCursor&) = delete;

  // Null when it could not be made; the hot spot is its top-left pixel.
  wl_surface* Surface() const { return surface_; }

 private:
  wl_surface* surface_ = nullptr;
  std::unique_ptr<ShmBuffer> buffer_;
};

}  // namespace vcl::wayland
