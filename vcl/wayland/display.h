#pragma once
// The connection to the Wayland compositor and the globals the backend binds. Found
// from WAYLAND_DISPLAY and XDG_RUNTIME_DIR alone, each checked; every wait for the
// compositor's answer has a deadline.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/posix/desktop.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_data_device_manager;
struct wl_output;
struct zxdg_output_v1;
struct zxdg_output_manager_v1;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zwlr_layer_shell_v1;
struct xdg_activation_v1;

namespace vcl::wayland {

class Display;

struct Output {
  Display* display = nullptr;
  wl_output* output = nullptr;
  // Its place and size in the compositor's space, where the compositor tells them
  // (wlroots' compositors give no place through wl_output).
  zxdg_output_v1* logical = nullptr;
  bool logical_size = false;
  std::uint32_t name = 0;
  int scale = 1;
  // In the compositor's space, in logical pixels (the mode divided by the scale).
  int x = 0, y = 0, width = 0, height = 0;
  int mode_width = 0, mode_height = 0;
  bool described = false;  // its first description is complete
};

class Display {
 public:
  // Connects and learns the globals; null when the compositor is not there, refuses,
  // or does not answer in time.
  static std::unique_ptr<Display> Connect();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  wl_display* Native() const { return display_; }
  int Fd() const;
  // Waits for the compositor to answer everything sent so far; false when the
  // connection broke. A quit signal meanwhile ends the program.
  bool Roundtrip();
  // Reads what the compositor sent, then handles it.
  void ReadAndDispatch();
  // Handles what was read already, and sends what is queued.
  void DispatchPendingAndFlush();
  bool Broken() const;

  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;  // bound by BindSeat, once its user listens
  wl_data_device_manager* data_devices = nullptr;
  xdg_wm_base* wm_base = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;
  zxdg_output_manager_v1* output_manager = nullptr;
  xdg_activation_v1* activation = nullptr;
  std::vector<std::unique_ptr<Output>> outputs;
  // Told of each output plugged in after the start, once it is described.
  std::function<void(const Output&)> output_added;
  std::vector<std::string> globals;  // every interface the compositor announced
  // What the backend goes by, decided once here: the layer shell, frames drawn by the
  // compositor, the scale.
  posix::Desktop desktop;

  // Device pixels per logical pixel for the program's windows: the largest output
  // scale, 1 or 2.
  int Scale() const;
  bool Offers(const char* interface) const;
  // Binds the first seat; its first events come at the next dispatch.
  wl_seat* BindSeat();
  // Whether the program is better shown here than on the session's X server: where the
  // compositor offers the wlroots layer shell and is neither GNOME's nor Plasma's (their
  // X servers keep a cover above the top bar and the panels on every output, and their
  // compositors place the windows of their own shells above any layer). An X client
  // there never learns of the scratchpad or a workspace move that hides its window.
  bool BetterThanXServer() const;

 private:
  explicit Display(wl_display* display) : display_(display) {}
  static void Announced(void* data, wl_registry* registry, std::uint32_t name,
                        const char* interface, std::uint32_t version);
  static void Removed(void* data, wl_registry* registry, std::uint32_t name);
  void AskLogical(Output& output);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  std::uint32_t seat_name_ = 0, seat_version_ = 0;
};

}  // namespace vcl::wayland
