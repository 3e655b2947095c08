/*
 * Gives a window memory that it and the compositor both see, and keeps track of which piece may be
 * written. BufferSet::Free hands out a buffer that is not busy, making one when none fits; Fill
 * copies pixels in and marks it busy; the compositor's release event, arriving through Released,
 * frees it for another round. Reuse therefore depends on those events being dispatched.
 */
#include "vcl/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace vcl::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, int width, int height, Kind kind) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t stride = std::size_t(width) * 4;
  const std::size_t size = stride * std::size_t(height);
  // Anonymous memory: nothing of it appears in the file system.
  const int fd = memfd_create("jestro-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, off_t(size)) != 0) {
    close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  std::unique_ptr<ShmBuffer> buffer(new ShmBuffer);
  buffer->memory_ = static_cast<std::uint32_t*>(memory);
  buffer->size_ = size;
  buffer->width_ = width;
  buffer->height_ = height;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
  buffer->buffer_ = wl_shm_pool_create_buffer(
      pool, 0, width, height, int32_t(stride),
      kind == Kind::Clear ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888);
  // The wl_buffer keeps the pool's memory alive and the mapping outlives the descriptor, so
  // neither handle is needed from here on.
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener listener = {Released};
  // The listener holds the raw address, which stays the same when the unique_ptr is moved; the
  // destructor destroys the wl_buffer, and the listener with it.
  wl_buffer_add_listener(buffer->buffer_, &listener, buffer.get());
  return buffer;
}

ShmBuffer::~ShmBuffer() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (memory_) munmap(memory_, size_);
}

void ShmBuffer::Released(void* data, wl_buffer*) {
  static_cast<ShmBuffer*>(data)->busy_ = false;
}

void ShmBuffer::Fill(const render::Pixels& pixels) {
  if (pixels.width == width_ && pixels.height == height_)
    std::memcpy(memory_, pixels.data.data(), size_);
  busy_ = true;
}

ShmBuffer* BufferSet::Free(wl_shm* shm, int width, int height, ShmBuffer::Kind kind) {
  // Busy buffers of an old size stay until a later call finds them released.
  std::erase_if(buffers_, [&](const auto& buffer) {
    return !buffer->Busy() && (buffer->Width() != width || buffer->Height() != height);
  });
  for (const auto& buffer : buffers_)
    if (!buffer->Busy() && buffer->Width() == width && buffer->Height() == height)
      return buffer.get();
  auto made = ShmBuffer::Make(shm, width, height, kind);
  if (!made) return nullptr;
  buffers_.push_back(std::move(made));
  return buffers_.back().get();
}

}  // namespace vcl::wayland
