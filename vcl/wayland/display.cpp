/*
 * Connects to the compositor's socket, binds the globals it announces and keeps a description of
 * each output. Connect makes two round trips: the first collects the globals, the second the
 * output details that could be asked for only once the outputs were known. The listeners receive
 * raw pointers to the Display and its Output objects, so both live on the heap. Later events
 * arrive through the dispatch methods, which the program has to keep calling.
 */
#include "vcl/wayland/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "vcl/posix/quit_signals.h"
#include "vcl/wayland/layer_shell.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vcl::wayland {

namespace {

// An unset variable reads as an empty one. The view points into the environment itself, so it must
// be used before that variable changes.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// What the compositor announces is bound at no higher version than the code knows.
template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t known) {
  // A compositor offering version 6 of an interface known here up to 4 is bound at 4, so no event
  // arrives that the listener has no entry for.
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, known)));
}

// The compositor may treat a client that leaves pings unanswered as hung.
void Pinged(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kPong = {Pinged};

void Geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
              const char*, int32_t) {
  auto* output = static_cast<Output*>(data);
  output->x = x;
  output->y = y;
}
void Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  // A compositor may list other modes as well; only the one in use counts.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* output = static_cast<Output*>(data);
  output->mode_width = width;
  output->mode_height = height;
}
// Ends a batch of output events. The size is worked out here and not in Mode, because the scale
// may arrive after the mode: 3840 wide at scale 2 gives 1920. A logical size, once received, takes
// precedence. The callback runs for the first batch only, and outputs described during Connect go
// unreported because no callback is set yet.
void Done(void* data, wl_output*) {
  auto* output = static_cast<Output*>(data);
  if (!output->logical_size) {
    output->width = output->mode_width / output->scale;
    output->height = output->mode_height / output->scale;
  }
  if (output->described) return;
  output->described = true;
  if (output->display->output_added) output->display->output_added(*output);
}
void OutputScale(void* data, wl_output*, int32_t factor) {
  // A scale the program cannot draw at counts as the nearest it can.
  static_cast<Output*>(data)->scale = std::clamp(factor, 1, 2);
}
void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* output = static_cast<Output*>(data);
  output->x = x;
  output->y = y;
}
void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* output = static_cast<Output*>(data);
  // An empty logical size is refused, and the next Done falls back to the mode divided by the
  // scale.
  output->logical_size = width > 0 && height > 0;
  if (!output->logical_size) return;
  output->width = width;
  output->height = height;
}
void LogicalDone(void*, zxdg_output_v1*) {}
// Bound at version 1: no name, no description.
const zxdg_output_v1_listener kLogical = {LogicalPosition, LogicalSize, LogicalDone, nullptr,
                                          nullptr};

// Bound at version 2: the later events never come.
const wl_output_listener kOutput = {Geometry, Mode, Done, OutputScale, nullptr, nullptr};

// The path of the compositor's socket, or empty when the environment names none that can
// be (no runtime directory for a relative name, a name too long).
std::string SocketPath() {
  std::string_view name = Env("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  std::string path;
  if (name.front() == '/') {
    path = name;
  } else {
    const std::string_view runtime = Env("XDG_RUNTIME_DIR");
    // The runtime directory has to be an absolute path; otherwise the socket would be looked up
    // relative to the working directory.
    if (runtime.empty() || runtime.front() != '/') return {};
    path = std::string(runtime) + "/" + std::string(name);
  }
  // A path exactly as long as the field is refused too, which leaves room for the terminating
  // zero. That zero comes from the zeroed address in Connect, as only the path's own bytes are
  // copied.
  if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
  return path;
}

}  // namespace

std::unique_ptr<Display> Display::Connect() {
  const std::string path = SocketPath();
  if (path.empty()) return nullptr;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  bool connected = false;
  {
    const posix::DisplayWait wait;  // a compositor that takes no one in keeps connect waiting
    connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  if (!connected) {
    close(fd);
    return nullptr;
  }
  // The library would print the whole protocol to stderr at this variable's request.
  unsetenv("WAYLAND_DEBUG");
  wl_display* native = wl_display_connect_to_fd(fd);  // it closes fd on failure
  if (!native) return nullptr;
  // From here on the display is owned, so each early return below also disconnects.
  std::unique_ptr<Display> display(new Display(native));
  static const wl_registry_listener listener = {Announced, Removed};
  display->registry_ = wl_display_get_registry(native);
  wl_registry_add_listener(display->registry_, &listener, display.get());
  // The globals, then the outputs' first description, with their logical places.
  if (!display->Roundtrip()) return nullptr;
  // Covers the outputs announced before the output manager; AskLogical skips those already asked.
  for (const auto& output : display->outputs) display->AskLogical(*output);
  // The outputs were bound while the first answer was being handled, so their descriptions are
  // certain to be in only after this second trip.
  if (!display->Roundtrip()) return nullptr;
  // Without these three no window can be shown; the other globals are optional and stay null when
  // not offered.
  if (!display->compositor || !display->shm || !display->wm_base) return nullptr;
  posix::Desktop& desktop = display->desktop;
  desktop.protocol = posix::Protocol::Wayland;
  desktop.wayland_session = true;
  desktop.layer_shell = display->layer_shell != nullptr;
  desktop.server_side_frames = display->decorations != nullptr;
  // Taken once, so an output plugged in later changes what Scale returns but not this value.
  desktop.scale = display->Scale();
  return display;
}

// Objects obtained from a manager go before the manager, and the connection goes last because
// destroying the others still uses it.
Display::~Display() {
  for (const auto& output : outputs) {
    if (output->logical) zxdg_output_v1_destroy(output->logical);
    wl_output_destroy(output->output);
  }
  if (output_manager) zxdg_output_manager_v1_destroy(output_manager);
  if (activation) xdg_activation_v1_destroy(activation);
  if (data_devices) wl_data_device_manager_destroy(data_devices);
  if (layer_shell) zwlr_layer_shell_v1_destroy(layer_shell);
  if (decorations) zxdg_decoration_manager_v1_destroy(decorations);
  if (wm_base) xdg_wm_base_destroy(wm_base);
  if (seat) wl_seat_destroy(seat);
  if (shm) wl_shm_destroy(shm);
  if (compositor) wl_compositor_destroy(compositor);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

// Runs for each global, both those present at the start and those that appear later. Interfaces
// not matched below are still recorded by name, which is what Offers searches.
void Display::Announced(void* data, wl_registry* registry, std::uint32_t name,
                        const char* interface, std::uint32_t version) {
  auto& self = *static_cast<Display*>(data);
  self.globals.emplace_back(interface);
  const std::string_view is = interface;
  if (is == wl_compositor_interface.name) {
    self.compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (is == wl_shm_interface.name) {
    self.shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is == wl_seat_interface.name && !self.seat_name_) {
    self.seat_name_ = name;
    self.seat_version_ = version;
  } else if (is == xdg_wm_base_interface.name) {
    self.wm_base = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(self.wm_base, &kPong, nullptr);
  } else if (is == zxdg_decoration_manager_v1_interface.name) {
    self.decorations = Bind<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is == zwlr_layer_shell_v1_interface.name) {
    self.layer_shell =
        Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, 3);
  } else if (is == wl_data_device_manager_interface.name) {
    self.data_devices =
        Bind<wl_data_device_manager>(registry, name, wl_data_device_manager_interface, version, 3);
  } else if (is == xdg_activation_v1_interface.name) {
    self.activation =
        Bind<xdg_activation_v1>(registry, name, xdg_activation_v1_interface, version, 1);
  } else if (is == zxdg_output_manager_v1_interface.name) {
    self.output_manager =
        Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 1);
  } else if (is == wl_output_interface.name) {
    auto output = std::make_unique<Output>();
    output->display = &self;
    output->name = name;
    output->output = Bind<wl_output>(registry, name, wl_output_interface, version, 2);
    wl_output_add_listener(output->output, &kOutput, output.get());
    // An output plugged in later finds the manager already bound and is asked about at once.
    if (self.output_manager) self.AskLogical(*output);
    self.outputs.push_back(std::move(output));
  }
}

// Only outputs are looked up; the removal of another global finds no match and changes nothing.
// The protocol objects go before the Output that their listeners point to.
void Display::Removed(void* data, wl_registry*, std::uint32_t name) {
  auto& outputs = static_cast<Display*>(data)->outputs;
  const auto gone = std::find_if(outputs.begin(), outputs.end(),
                                 [name](const auto& output) { return output->name == name; });
  if (gone == outputs.end()) return;
  if ((*gone)->logical) zxdg_output_v1_destroy((*gone)->logical);
  wl_output_destroy((*gone)->output);
  outputs.erase(gone);
}

int Display::Fd() const {
  return wl_display_get_fd(display_);
}

bool Display::Roundtrip() {
  // The guard spans the whole blocking call, since the library itself would wait for the answer
  // without limit.
  const posix::DisplayWait wait;
  return wl_display_roundtrip(display_) >= 0;
}

void Display::ReadAndDispatch() {
  // Preparing fails while events are still queued; reading is then skipped and the queued ones are
  // handled first. A successful prepare has to be followed by a read or a cancel.
  if (wl_display_prepare_read(display_) == 0) wl_display_read_events(display_);
  wl_display_dispatch_pending(display_);
}

void Display::DispatchPendingAndFlush() {
  wl_display_dispatch_pending(display_);
  // Flushing last also sends the requests that the handlers have just made.
  wl_display_flush(display_);
}

bool Display::Broken() const {
  return wl_display_get_error(display_) != 0;
}

void Display::AskLogical(Output& output) {
  // Called from two places, so an output that already has its logical object is left alone.
  if (!output_manager || output.logical) return;
  output.logical = zxdg_output_manager_v1_get_xdg_output(output_manager, output.output);
  zxdg_output_v1_add_listener(output.logical, &kLogical, &output);
}

wl_seat* Display::BindSeat() {
  // Binds once and returns the same seat on later calls, or null when no seat was announced.
  if (!seat && seat_name_)
    seat = Bind<wl_seat>(registry_, seat_name_, wl_seat_interface, seat_version_, 5);
  return seat;
}

bool Display::Offers(const char* interface) const {
  return std::find(globals.begin(), globals.end(), interface) != globals.end();
}

bool Display::BetterThanXServer() const {
  return desktop.layer_shell && !Offers("gtk_shell1") && !Offers("org_kde_plasma_shell");
}

int Display::Scale() const {
  // Starting at 1 gives a usable scale even with no output; outputs at 1 and 2 give 2.
  int scale = 1;
  for (const auto& output : outputs) scale = std::max(scale, output->scale);
  return scale;
}

}  // namespace vcl::wayland
