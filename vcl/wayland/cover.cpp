/*
 * Covers the screen with transparent surfaces that swallow input, one per output through the layer
 * shell or else a single toplevel window. Showing creates the parts and commits them without
 * pixels; the compositor answers with a configure event, and only then is a clear buffer attached.
 * The holes are kept in the compositor's space and cut out of each layer part's input region. The
 * platform is told after the cover has gone up or down, so it sees the new state.
 */
#include "vcl/wayland/cover.h"

#include <wayland-client.h>

#include <algorithm>

#include "vcl/wayland/display.h"
#include "vcl/wayland/layer_shell.h"
#include "vcl/wayland/wayland_platform.h"
#include "xdg-shell-client-protocol.h"

namespace vcl::wayland {

// One surface with its role objects and buffers. It lives on the heap and cannot be copied because
// the listeners hold its raw address, which must stay the same when the owning pointer moves into
// the vector.
struct ScreenCover::Part {
  Part(WaylandPlatform& on, int at_scale) : platform(on), scale(at_scale) {}
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  WaylandPlatform& platform;
  int scale;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  xdg_surface* shell_surface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  int width = 0, height = 0;  // a window part's own size; a layer part's, once configured
  int x = 0, y = 0;           // a layer part's output, in the compositor's space
  // Set for layer parts only; while it is null, Configure leaves the input region alone.
  const ScreenCover* cover = nullptr;
  BufferSet buffers;

  // The seat forgets the surface first, while the pointer is still valid. The role objects go
  // before the surface they belong to, and the toplevel before its xdg_surface, as the protocol
  // demands.
  ~Part() {
    platform.TheSeat().Unregister(surface);
    if (layer) zwlr_layer_surface_v1_destroy(layer);
    if (toplevel) xdg_toplevel_destroy(toplevel);
    if (shell_surface) xdg_surface_destroy(shell_surface);
    if (surface) wl_surface_destroy(surface);
  }
};

namespace {

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                    uint32_t height) {
  // The acknowledgement has to precede the commit in Configure, which is the one that answers this
  // serial.
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  ScreenCover::Part& part = *static_cast<ScreenCover::Part*>(data);
  part.width = int(width);
  part.height = int(height);
  ScreenCover::Configure(part, int(width), int(height));
}
// The output went away: its part has nothing left to cover.
void LayerClosed(void*, zwlr_layer_surface_v1*) {}
const zwlr_layer_surface_v1_listener kLayer = {LayerConfigure, LayerClosed};

// Uses the size chosen in AddWindowPart; the size the compositor suggests to the toplevel is
// ignored.
void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  ScreenCover::Part& part = *static_cast<ScreenCover::Part*>(data);
  ScreenCover::Configure(part, part.width, part.height);
}
const xdg_surface_listener kSurface = {SurfaceConfigure};

void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
// A close of the cover by the compositor changes nothing: the dialog decides.
void ToplevelClose(void*, xdg_toplevel*) {}
const xdg_toplevel_listener kToplevel = {ToplevelConfigure, ToplevelClose, nullptr, nullptr};

}  // namespace

ScreenCover::ScreenCover(WaylandPlatform& platform) : platform_(platform) {}

ScreenCover::~ScreenCover() {
  Hide();
}

// The first part speaks for all of them, since Show creates either layer parts or one window part
// and never mixes them.
bool ScreenCover::Layered() const {
  return Up() && parts_.front()->layer;
}

xdg_toplevel* ScreenCover::Parent() const {
  return Up() ? parts_.front()->toplevel : nullptr;
}

void ScreenCover::Show(const std::string& title) {
  if (Up()) return;
  Display& display = platform_.Connection();
  // With the layer shell but no known output there would be nothing to cover, so the window is
  // used then too.
  if (display.desktop.layer_shell && !display.outputs.empty()) {
    for (const auto& output : display.outputs) AddLayerPart(*output);
  } else {
    AddWindowPart(title);
  }
  platform_.CoverChanged();
}

void ScreenCover::Hide() {
  if (!Up()) return;
  // Destroying the parts uses the platform's seat, so the platform must outlive the cover, whose
  // destructor also comes through here.
  parts_.clear();
  platform_.CoverChanged();
}

void ScreenCover::PointerButton(double, double, render::PointerButton, bool pressed, bool,
                                std::uint32_t serial) {
  // A layer cover asks for no keyboard focus, so a click on it leaves nothing to hand back. The
  // serial of the press goes along as the input event behind the request.
  if (pressed && Up() && !Layered()) platform_.HandFocusAbove(parts_.front()->surface, serial);
}

void ScreenCover::SetHoles(std::vector<TRect> holes) {
  if (holes == holes_) return;
  holes_ = std::move(holes);
  for (const auto& part : parts_) {
    // A part without a size yet is skipped: its first Configure punches the holes already stored.
    if (!part->layer || part->width <= 0) continue;
    Punch(*part);
    // The input region is pending surface state and takes effect only with a commit; the attached
    // buffer stays as it is.
    wl_surface_commit(part->surface);
  }
}

// Starts from the whole part and subtracts the holes, shifted to the part's own origin. On an
// output at x 1920, a hole with Left 2000 begins at 80. The region is copied when set, so it can
// be destroyed at once.
void ScreenCover::Punch(Part& part) const {
  wl_region* region = wl_compositor_create_region(platform_.Connection().compositor);
  wl_region_add(region, 0, 0, part.width, part.height);
  for (const TRect& hole : holes_)
    wl_region_subtract(region, hole.Left - part.x, hole.Top - part.y, hole.Width, hole.Height);
  wl_surface_set_input_region(part.surface, region);
  wl_region_destroy(region);
}

void ScreenCover::AddLayerPart(const Output& output) {
  Display& display = platform_.Connection();
  auto part = std::make_unique<Part>(platform_, output.scale);
  part->x = output.x;
  part->y = output.y;
  part->cover = this;
  part->surface = wl_compositor_create_surface(display.compositor);
  platform_.TheSeat().Register(part->surface, this);
  part->layer =
      zwlr_layer_shell_v1_get_layer_surface(display.layer_shell, part->surface, output.output,
                                            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "jestro");
  zwlr_layer_surface_v1_set_anchor(
      part->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // Over the panels too, which make other surfaces keep clear of them.
  zwlr_layer_surface_v1_set_exclusive_zone(part->layer, -1);
  // Zero means the surface never receives keyboard focus, which stays free for the windows above.
  zwlr_layer_surface_v1_set_keyboard_interactivity(part->layer, 0);
  zwlr_layer_surface_v1_add_listener(part->layer, &kLayer, part.get());
  // This first commit carries no buffer: the protocol wants it to trigger the configure event, and
  // pixels may be attached only after that.
  wl_surface_commit(part->surface);
  parts_.push_back(std::move(part));
}

void ScreenCover::AddWindowPart(const std::string& title) {
  Display& display = platform_.Connection();
  auto part = std::make_unique<Part>(platform_, display.desktop.scale);
  // Width and height are maximised separately, so outputs of 1920x1080 and 1080x1920 give a window
  // of 1920x1920.
  for (const auto& output : display.outputs) {
    part->width = std::max(part->width, output->width);
    part->height = std::max(part->height, output->height);
  }
  // With no usable output size the window is still one pixel large, because Configure would ignore
  // an empty one and the window would never be mapped.
  if (part->width <= 0 || part->height <= 0) part->width = 1, part->height = 1;
  part->surface = wl_compositor_create_surface(display.compositor);
  platform_.TheSeat().Register(part->surface, this);
  part->shell_surface = xdg_wm_base_get_xdg_surface(display.wm_base, part->surface);
  xdg_surface_add_listener(part->shell_surface, &kSurface, part.get());
  part->toplevel = xdg_surface_get_toplevel(part->shell_surface);
  xdg_toplevel_add_listener(part->toplevel, &kToplevel, part.get());
  xdg_toplevel_set_title(part->toplevel, title.c_str());
  // Equal minimum and maximum sizes tell the compositor that the window is not resizable.
  xdg_toplevel_set_min_size(part->toplevel, part->width, part->height);
  xdg_toplevel_set_max_size(part->toplevel, part->width, part->height);
  wl_surface_commit(part->surface);
  parts_.push_back(std::move(part));
}

// The size is in logical pixels and the buffer in device pixels: 1920x1080 at scale 2 needs
// 3840x2160. An empty size or a failed buffer returns before anything is committed. Buffer scale,
// input region and pixels then take effect together in the one commit.
void ScreenCover::Configure(Part& part, int width, int height) {
  if (width <= 0 || height <= 0) return;
  Display& display = part.platform.Connection();
  ShmBuffer* buffer = part.buffers.Free(display.shm, width * part.scale, height * part.scale,
                                        ShmBuffer::Kind::Clear);
  if (!buffer) return;
  buffer->MarkBusy();
  wl_surface_set_buffer_scale(part.surface, part.scale);
  if (part.cover) part.cover->Punch(part);
  wl_surface_attach(part.surface, buffer->Native(), 0, 0);
  wl_surface_damage(part.surface, 0, 0, width, height);
  wl_surface_commit(part.surface);
}

}  // namespace vcl::wayland
