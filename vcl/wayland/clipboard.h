#pragma once
// Text the user copied, offered to other programs as the seat's selection for as long
// as nothing else is copied.

#include <cstdint>
#include <string>

struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_source;
struct wl_seat;

namespace vcl::wayland {

class Clipboard {
 public:
  Clipboard(wl_data_device_manager* manager, wl_seat* seat);
  ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // `serial` is the input event's that copied.
  void Set(std::string text, std::uint32_t serial);

  // For the protocol's listeners.
  void Send(int fd) const;
  void Cancelled(wl_data_source* source);

 private:
  wl_data_device_manager* manager_;
  wl_data_device* device_ = nullptr;
  wl_data_source* source_ = nullptr;
  std::string text_;
};

}  // namespace vcl::wayland
