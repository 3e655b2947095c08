#pragma once
// A form's native window: a surface that shows the renderer's pixels of the form. An
// xdg-shell toplevel, framed by the compositor where it offers to (else the renderer
// draws the classic frame); or, while the cover is up on a compositor with the layer
// shell, an overlay surface above the cover, placed and moved by the program itself.

#include <cstdint>
#include <memory>
#include <optional>

#include "vcl/peer.h"
#include "vcl/render/drawn_window.h"
#include "vcl/wayland/input_target.h"
#include "vcl/wayland/shm_buffer.h"

struct wl_callback;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct zwlr_layer_surface_v1;

namespace vcl {
class TForm;
}

namespace vcl::wayland {

class WaylandPlatform;
struct Output;

class FormWindow final : public Peer, private InputTarget, private render::DrawnWindow::Host {
 public:
  FormWindow(WaylandPlatform& platform, TForm& form);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  void Sync(Aspect aspect) override;
  // The cover went up or down: a shown window takes the kind of surface that fits.
  void CoverChanged();
  // Sends the pixels, if the compositor is ready for them.
  void Present();
  // While the cover is up, now and then: a window the compositor took out of view or
  // put beneath the cover is mapped afresh, above it.
  void KeepInView();

  TForm& Form() const { return form_; }
  // Where an overlay stands in the compositor's space; nothing for other windows.
  std::optional<TRect> OverlayPlace() const;
  wl_surface* Surface() const { return surface_; }

  // For the protocol's listeners.
  void Configured(std::uint32_t serial);
  void LayerConfigured(std::uint32_t serial);
  void ServerFrame(bool server);
  void CloseRequested();

 private:
  void Map();
  void Unmap();
  void Remap();
  void AskForFrame();
  void MapToplevel();
  void MapOverlay();
  void PlaceOverlay();
  const Output* OutputAt(int x, int y) const;
  void SyncSizeHints();
  bool Shown() const;

  // InputTarget
  void PointerMotion(double x, double y) override;
  void PointerLeave() override;
  void PointerButton(double x, double y, render::PointerButton button, bool pressed,
                     bool double_click, std::uint32_t serial) override;
  void Key(const posix::KeyPress& key, bool pressed) override;
  void Focus(bool in) override;
  // DrawnWindow::Host
  void Damaged(const TRect& rect) override;
  void Resized(TSize size) override;
  void StartMove() override;
  void GrabPointer(bool) override {}
  void SetCursor(render::Cursor) override {}
  void CaretBlinks(bool blinks) override;
  void Copy(std::string_view text) override;

  WaylandPlatform& platform_;
  TForm& form_;
  render::DrawnWindow drawn_;
  wl_surface* surface_ = nullptr;
  xdg_surface* shell_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  bool shows_cover_ = false;
  // What tells that the window is in view: the compositor draws it (a minimised surface
  // is not drawn), and it keeps the keyboard it had.
  wl_callback* frame_ = nullptr;
  bool drawn_since_check_ = false;
  bool seen_drawn_ = false;
  bool has_keyboard_ = false;
  bool had_keyboard_ = false;
  int missed_checks_ = 0;
  bool configured_ = false;
  bool server_frame_ = false;
  BufferSet buffers_;
  // An overlay's place in the compositor's space, and a caption drag in progress.
  int left_ = 0, top_ = 0;
  bool dragging_ = false;
  double drag_x_ = 0, drag_y_ = 0;
  std::uint32_t press_serial_ = 0;
  std::uint64_t blink_ = 0;  // the caret's timer
};

}  // namespace vcl::wayland
