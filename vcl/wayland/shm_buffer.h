#pragma once
// Pixels handed to the compositor through shared memory. A buffer the compositor
// still reads is not written to: a window takes a free one, or makes another.

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/render/pixels.h"

struct wl_buffer;
struct wl_shm;

namespace vcl::wayland {

class ShmBuffer {
 public:
  // XRGB8888, or ARGB8888 left all clear (memory from the kernel starts zeroed).
  enum class Kind { Opaque, Clear };
  static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, int width, int height, Kind kind);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* Native() const { return buffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Busy() const { return busy_; }
  // Copies the pixels (of the same size) and marks the buffer in use until released.
  void Fill(const render::Pixels& pixels);
  void MarkBusy() { busy_ = true; }

 private:
  ShmBuffer() = default;
  static void Released(void* data, wl_buffer*);

  wl_buffer* buffer_ = nullptr;
  std::uint32_t* memory_ = nullptr;
  std::size_t size_ = 0;
  int width_ = 0, height_ = 0;
  bool busy_ = false;
};

// The buffers of one surface.
class BufferSet {
 public:
  // A free buffer of this size; buffers of another size go.
  ShmBuffer* Free(wl_shm* shm, int width, int height, ShmBuffer::Kind kind);
  void Clear() { buffers_.clear(); }

 private:
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace vcl::wayland
