#pragma once
// The screen cover on Wayland: surfaces of clear pixels that take every click. Where
// the compositor offers the layer shell, one overlay surface on each output, above
// every window and panel, which no window management (scratchpad, workspaces,
// minimising) touches; the windows shown while it is up are overlay surfaces too,
// mapped after it. Elsewhere a borderless window as large as the largest output,
// placed by the compositor, with the windows shown while it is up as its children.

#include <memory>
#include <string>
#include <vector>

#include "vcl/types.h"
#include "vcl/wayland/input_target.h"
#include "vcl/wayland/shm_buffer.h"

struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

namespace vcl::wayland {

class WaylandPlatform;
struct Output;

class ScreenCover : private InputTarget {
 public:
  explicit ScreenCover(WaylandPlatform& platform);
  ~ScreenCover() override;
  ScreenCover(const ScreenCover&) = delete;
  ScreenCover& operator=(const ScreenCover&) = delete;

  void Show(const std::string& title);
  void Hide();
  bool Up() const { return !parts_.empty(); }
  // Whether the windows above it are overlay surfaces.
  bool Layered() const;
  // The window the ones above it are children of, where it is one.
  xdg_toplevel* Parent() const;
  // Where the overlays above it stand, in the compositor's space: the cover takes no
  // input there. Compositors stack overlays each their own way (sway puts a newer one
  // beneath), and a cover above a dialog would take its clicks.
  void SetHoles(std::vector<TRect> holes);

  // One surface of it, and its pixels for the size the compositor gives.
  struct Part;
  static void Configure(Part& part, int width, int height);

 private:
  void Punch(Part& part) const;
  void AddLayerPart(const Output& output);
  void AddWindowPart(const std::string& title);

  // It swallows everything.
  void PointerMotion(double, double) override {}
  void PointerLeave() override {}
  // A compositor activates the window clicked, the cover too: the focus goes back above.
  void PointerButton(double, double, render::PointerButton, bool pressed, bool,
                     std::uint32_t serial) override;
  void Key(const posix::KeyPress&, bool) override {}
  void Focus(bool) override {}

  WaylandPlatform& platform_;
  std::vector<std::unique_ptr<Part>> parts_;
  std::vector<TRect> holes_;
};

}  // namespace vcl::wayland
