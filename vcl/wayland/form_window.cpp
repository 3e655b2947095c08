/*
 * Turns a form's state into Wayland requests and passes the surface's input on to the form's
 * drawing. Map creates a surface and gives it a role, the first configure opens the way for
 * Present, and Unmap takes down all that hangs on that surface; a change of role goes through
 * both. Repaints are not sent at once but scheduled with the platform. The drawing works in buffer
 * pixels, while sizes, places and pointer coordinates on the Wayland side are logical, so values
 * are divided or multiplied by the scale wherever the two meet.
 */
#include "vcl/wayland/form_window.h"

#include <wayland-client.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/wayland/display.h"
#include "vcl/wayland/layer_shell.h"
#include "vcl/wayland/wayland_platform.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vcl::wayland {

namespace {

// In these listeners `data` is the window given to add_listener, so a window must destroy its
// protocol objects before it goes; Unmap does that.
void SurfaceConfigure(void* data, xdg_surface*, uint32_t serial) {
  static_cast<FormWindow*>(data)->Configured(serial);
}
const xdg_surface_listener kSurface = {SurfaceConfigure};

// The size is the form's: a compositor's suggestion changes nothing.
void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void* data, xdg_toplevel*) {
  static_cast<FormWindow*>(data)->CloseRequested();
}
// libwayland aborts on an event whose handler is null, so the shell must be bound at a version
// that sends neither of the last two.
const xdg_toplevel_listener kToplevel = {ToplevelConfigure, ToplevelClose, nullptr, nullptr};

void DecorationConfigure(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode) {
  static_cast<FormWindow*>(data)->ServerFrame(mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}
const zxdg_toplevel_decoration_v1_listener kDecoration = {DecorationConfigure};

void LayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t, uint32_t) {
  static_cast<FormWindow*>(data)->LayerConfigured(serial);
}
void LayerClosed(void* data, zwlr_layer_surface_v1*) {
  static_cast<FormWindow*>(data)->CloseRequested();
}
const zwlr_layer_surface_v1_listener kLayer = {LayerConfigure, LayerClosed};

// A busy compositor may be late with one frame, or one keyboard change: only two checks
// running count.
constexpr int kMissedChecks = 2;

bool Framed(const TForm& form) {
  return form.BorderStyle() != bsNone;
}

}  // namespace

// Makes no surface yet: the window only joins the platform's list, and Sync maps it once the form
// is visible.
FormWindow::FormWindow(WaylandPlatform& platform, TForm& form)
    : platform_(platform),
      form_(form),
      drawn_(form, *this, platform.Connection().desktop.scale,
             Framed(form) && !platform.Connection().desktop.server_side_frames) {
  platform_.AddWindow(this);
}

// The caret's timer calls back into this object, so it stops first. Unmap still needs the
// platform, and the window leaves its list last.
FormWindow::~FormWindow() {
  CaretBlinks(false);
  // The form is half gone already: only what the window itself knows counts.
  if (shows_cover_) platform_.Cover().Hide();
  Unmap();
  platform_.RemoveWindow(this);
}

bool FormWindow::Shown() const {
  return form_.Visible() && !form_.IsScreenCover();
}

// A case that ends in break also hands the aspect to the drawing; one that returns concerns the
// native window alone.
void FormWindow::Sync(Aspect aspect) {
  switch (aspect) {
    case Aspect::Visible:
      if (form_.IsScreenCover()) {
        // A cover form has no surface of its own: the platform's cover stands in for it.
        // shows_cover_ remembers that this window put it up, for the destructor, which can't ask
        // the form any more.
        Unmap();
        shows_cover_ = form_.Visible();
        if (shows_cover_)
          platform_.Cover().Show(form_.Caption());
        else
          platform_.Cover().Hide();
        return;
      }
      if (form_.Visible())
        Map();
      else
        Unmap();
      return;
    case Aspect::Caption:
      if (toplevel_) xdg_toplevel_set_title(toplevel_, form_.Caption().c_str());
      break;
    case Aspect::Bounds:
      left_ = form_.Left();
      top_ = form_.Top();
      if (layer_) PlaceOverlay();
      break;
    case Aspect::Center: {
      // The program places only its overlays; a compositor places every other window.
      const Output* output = OutputAt(left_, top_);
      if (!output) break;
      // The outer size counts the classic frame for every form with a border, so the whole window
      // is centred and not just its client area. The new corner is stored before the form is told
      // of it, and the form is told only if it really differs.
      const TSize outer = render::DrawnWindow::OuterSize(
          {form_.ClientWidth(), form_.ClientHeight()}, Framed(form_));
      const TRect at =
          TForm::CentredOn({output->x, output->y, output->width, output->height}, outer);
      left_ = at.Left;
      top_ = at.Top;
      if (at.Left != form_.Left() || at.Top != form_.Top()) input::Moved(form_, at.Left, at.Top);
      if (layer_) PlaceOverlay();
      return;
    }
    case Aspect::Style:
      if (form_.Visible() && !form_.IsScreenCover() && !surface_) Map();
      break;
    default:
      break;
  }
  drawn_.FormChanged(aspect);
}

// A surface keeps the role it was first given, so going between toplevel and overlay takes a new
// surface. Layered() decides, not the mere presence of a cover.
void FormWindow::CoverChanged() {
  if (!Shown()) return;
  // A window keeps its kind while the cover stays as it is.
  const bool overlay = platform_.Cover().Layered();
  if (overlay == (layer_ != nullptr)) return;
  Unmap();
  Map();
}

// Does nothing if a surface exists. The seat learns of the surface before any input can arrive for
// it, and the role is set before the commit, since that commit is what makes the compositor send
// the first configure.
void FormWindow::Map() {
  if (surface_) return;
  Display& display = platform_.Connection();
  surface_ = wl_compositor_create_surface(display.compositor);
  platform_.TheSeat().Register(surface_, this);
  if (platform_.Cover().Layered())
    MapOverlay();
  else
    MapToplevel();
  wl_surface_commit(surface_);  // no buffer before the first configure
}

void FormWindow::MapToplevel() {
  Display& display = platform_.Connection();
  shell_surface_ = xdg_wm_base_get_xdg_surface(display.wm_base, surface_);
  xdg_surface_add_listener(shell_surface_, &kSurface, this);
  toplevel_ = xdg_surface_get_toplevel(shell_surface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevel, this);
  xdg_toplevel_set_title(toplevel_, form_.Caption().c_str());
  xdg_toplevel_set_app_id(toplevel_, "jestro");
  // A compositor stacks a child toplevel above its parent, which keeps the form in front when the
  // cover offers one.
  if (xdg_toplevel* parent = platform_.Cover().Parent()) xdg_toplevel_set_parent(toplevel_, parent);
  server_frame_ = false;
  if (display.desktop.server_side_frames && Framed(form_)) {
    decoration_ =
        zxdg_decoration_manager_v1_get_toplevel_decoration(display.decorations, toplevel_);
    zxdg_toplevel_decoration_v1_add_listener(decoration_, &kDecoration, this);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    server_frame_ = true;  // until the compositor says otherwise
  }
  // The frame is settled before the size hints are sent, as they are read from the drawn size.
  drawn_.SetDrawsFrame(Framed(form_) && !server_frame_);
  SyncSizeHints();
}

void FormWindow::MapOverlay() {
  Display& display = platform_.Connection();
  const Output* output = OutputAt(left_, top_);
  layer_ = zwlr_layer_shell_v1_get_layer_surface(display.layer_shell, surface_,
                                                 output ? output->output : nullptr,
                                                 ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "jestro");
  zwlr_layer_surface_v1_add_listener(layer_, &kLayer, this);
  // Anchored to the top left corner, the surface takes its top and left margins as its position.
  // The exclusive zone of -1 keeps panels from pushing it aside, so the margins count from the
  // output's own edges.
  zwlr_layer_surface_v1_set_anchor(
      layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 1);
  server_frame_ = false;
  drawn_.SetDrawsFrame(Framed(form_));
  PlaceOverlay();
}

std::optional<TRect> FormWindow::OverlayPlace() const {
  if (!layer_) return std::nullopt;
  const TSize size = drawn_.Size();
  return TRect{left_, top_, size.Width / drawn_.Scale(), size.Height / drawn_.Scale()};
}

// Needs layer_. Margins are relative to the output, while left_ and top_ are in the space all
// outputs share: with an output at x 1920, a left_ of 2000 becomes a margin of 80. A drawing of
// 800 by 600 at scale 2 is sent as 400 by 300. Both requests take effect with the surface's next
// commit.
void FormWindow::PlaceOverlay() {
  platform_.OverlaysMoved();
  const Output* output = OutputAt(left_, top_);
  const int x = output ? left_ - output->x : left_, y = output ? top_ - output->y : top_;
  const TSize size = drawn_.Size();
  const int scale = drawn_.Scale();
  zwlr_layer_surface_v1_set_size(layer_, uint32_t(size.Width / scale),
                                 uint32_t(size.Height / scale));
  zwlr_layer_surface_v1_set_margin(layer_, y, 0, 0, x);
}

// Right and bottom edges are exclusive: an output at 0 that is 1920 wide holds x 1919 but not
// 1920, so neighbours never both match. A point outside them all gets the first output, and the
// result is null only when there are none.
const Output* FormWindow::OutputAt(int x, int y) const {
  const auto& outputs = platform_.Connection().outputs;
  for (const auto& output : outputs)
    if (x >= output->x && x < output->x + output->width && y >= output->y &&
        y < output->y + output->height)
      return output.get();
  return outputs.empty() ? nullptr : outputs.front().get();
}

void FormWindow::SyncSizeHints() {
  if (!toplevel_) return;
  // A fixed size: tiling compositors float such a window rather than give it a tile.
  const TSize size = drawn_.Size();
  const int scale = drawn_.Scale();
  xdg_toplevel_set_min_size(toplevel_, size.Width / scale, size.Height / scale);
  xdg_toplevel_set_max_size(toplevel_, size.Width / scale, size.Height / scale);
}

void FormWindow::Remap() {
  Unmap();
  Map();
}

// Called repeatedly, each call judging the time since the last. A toplevel counts as away if it
// was drawn once, was not drawn since the last check and lacks the keyboard; one never drawn yet
// is left in peace. If a frame is seen at one check and none at the next two, missed_checks_ goes
// 0, 1, 2 and the window is mapped afresh. A single good check starts the count again.
void FormWindow::KeepInView() {
  if (!surface_ || !configured_) return;
  bool away = false;
  if (layer_) {
    // A compositor that stacks the cover above an overlay on a click takes its keyboard.
    away = had_keyboard_ && !has_keyboard_;
  } else {
    if (drawn_since_check_) seen_drawn_ = true;
    away = seen_drawn_ && !drawn_since_check_ && !has_keyboard_;
  }
  drawn_since_check_ = false;
  missed_checks_ = away ? missed_checks_ + 1 : 0;
  if (missed_checks_ >= kMissedChecks) {
    Remap();
    return;
  }
  if (!layer_) AskForFrame();
}

// Keeps at most one callback waiting, so a window that stays hidden doesn't gather them. The
// listener is static because libwayland keeps the pointer to it until the callback fires.
void FormWindow::AskForFrame() {
  static const wl_callback_listener listener = {[](void* data, wl_callback* callback, uint32_t) {
    auto& window = *static_cast<FormWindow*>(data);
    wl_callback_destroy(callback);
    window.frame_ = nullptr;
    window.drawn_since_check_ = true;
  }};
  if (!frame_) {
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &listener, this);
  }
  // One pixel to draw again, so that a compositor that shows the window draws it.
  wl_surface_damage(surface_, 0, 0, 1, 1);
  wl_surface_commit(surface_);
}

// The order is the protocol's: the decoration goes before its toplevel, the toplevel before its
// xdg_surface, and the wl_surface last. The pending frame callback goes too, since it points at
// this window. Unregistering makes input already queued for the surface find no target.
void FormWindow::Unmap() {
  if (!surface_) return;
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  drawn_since_check_ = seen_drawn_ = has_keyboard_ = had_keyboard_ = false;
  missed_checks_ = 0;
  platform_.TheSeat().Unregister(surface_);
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (shell_surface_) xdg_surface_destroy(shell_surface_);
  wl_surface_destroy(surface_);
  surface_ = nullptr;
  shell_surface_ = nullptr;
  toplevel_ = nullptr;
  decoration_ = nullptr;
  // Noted before layer_ is cleared, while OverlaysMoved is called after, so that OverlayPlace
  // already returns nothing for this window.
  const bool was_overlay = layer_ != nullptr;
  layer_ = nullptr;
  if (was_overlay) platform_.OverlaysMoved();
  configured_ = false;
  dragging_ = false;
  buffers_.Clear();
}

// The acknowledgement must precede the commit in Present that answers this configure. If the form
// isn't painted yet, Present does nothing, but configured_ stays set for the next call.
void FormWindow::Configured(std::uint32_t serial) {
  xdg_surface_ack_configure(shell_surface_, serial);
  configured_ = true;
  Present();
}

void FormWindow::LayerConfigured(std::uint32_t serial) {
  zwlr_layer_surface_v1_ack_configure(layer_, serial);
  configured_ = true;
  Present();
}

void FormWindow::ServerFrame(bool server) {
  server_frame_ = server;
  drawn_.SetDrawsFrame(Framed(form_) && !server);
}

// Posted, as this is called from inside the connection's dispatch and the form's close handler may
// run a modal loop.
void FormWindow::CloseRequested() {
  platform_.Post([this] { input::CloseBox(form_); });
}

// Sends the whole image each time. With no surface, no configure yet, nothing painted or no free
// buffer it returns without committing.
void FormWindow::Present() {
  if (!surface_ || !configured_ || !drawn_.Painted()) return;
  const render::Pixels& image = drawn_.Image();
  Display& display = platform_.Connection();
  ShmBuffer* buffer =
      buffers_.Free(display.shm, image.width, image.height, ShmBuffer::Kind::Opaque);
  if (!buffer) return;
  buffer->Fill(image);
  wl_surface_set_buffer_scale(surface_, drawn_.Scale());
  wl_surface_attach(surface_, buffer->Native(), 0, 0);
  // Every pixel of the buffer was just filled, so all of the surface is declared changed, whatever
  // its size.
  wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(surface_);
}

void FormWindow::Damaged(const TRect&) {
  platform_.Schedule(this);
}

void FormWindow::Resized(TSize) {
  SyncSizeHints();
  if (layer_) PlaceOverlay();
  platform_.Schedule(this);
}

// blink_ is both the timer's handle and the state, 0 meaning no timer, so a repeated call neither
// starts a second timer nor stops one twice.
void FormWindow::CaretBlinks(bool blinks) {
  if (blinks == (blink_ != 0)) return;
  if (!blinks) {
    platform_.Loop().StopTimer(blink_);
    blink_ = 0;
    return;
  }
  blink_ =
      platform_.Loop().StartTimer(std::chrono::milliseconds(render::DrawnWindow::kCaretBlinkMs),
                                  [this] { drawn_.BlinkCaret(); });
}

void FormWindow::Copy(std::string_view text) {
  platform_.TheClipboard().Set(std::string(text), platform_.TheSeat().LastSerial());
}

// The compositor moves a toplevel itself and wants the serial of the press that began it. An
// overlay is moved by PointerButton when the button is released.
void FormWindow::StartMove() {
  if (toplevel_) {
    xdg_toplevel_move(toplevel_, platform_.TheSeat().Native(), press_serial_);
  } else if (layer_) {
    dragging_ = true;
  }
}

void FormWindow::PointerMotion(double x, double y) {
  // While its caption is dragged an overlay stays put: the pointer's place in it then
  // tells exactly how far the pointer went, and the window goes there on the release.
  if (dragging_) return;
  const int scale = drawn_.Scale();
  drawn_.PointerMotion(int(x * scale), int(y * scale));
}

void FormWindow::PointerLeave() {
  drawn_.PointerLeave();
}

void FormWindow::PointerButton(double x, double y, render::PointerButton button, bool pressed,
                               bool double_click, std::uint32_t serial) {
  const int scale = drawn_.Scale();
  if (pressed) {
    // Stored before the drawing sees the press, because a press on the caption can come back as
    // StartMove, which uses the serial at once.
    press_serial_ = serial;
    drag_x_ = x;
    drag_y_ = y;
    drawn_.PointerPress(int(x * scale), int(y * scale), button, double_click);
  } else {
    if (dragging_) {
      dragging_ = false;
      // A press at (30, 8) released at (130.6, 58.2) moves the window by 101 and 50. No new pixels
      // are due, so the commit is made here to apply the margin, and then the form learns its
      // place.
      left_ += int(std::lround(x - drag_x_));
      top_ += int(std::lround(y - drag_y_));
      PlaceOverlay();
      wl_surface_commit(surface_);
      input::Moved(form_, left_, top_);
    }
    drawn_.PointerRelease(int(x * scale), int(y * scale), button);
  }
}

void FormWindow::Key(const posix::KeyPress& key, bool pressed) {
  if (pressed)
    drawn_.KeyPress(key.key, key.shift, key.text);
  else
    drawn_.KeyRelease(key.key);
}

// had_keyboard_ stays set until Unmap, so KeepInView can tell an overlay that lost the keyboard
// from one that never had it.
void FormWindow::Focus(bool in) {
  has_keyboard_ = in;
  had_keyboard_ |= in;
  if (in)
    drawn_.FocusIn();
  else
    drawn_.FocusOut();
}

}  // namespace vcl::wayland
