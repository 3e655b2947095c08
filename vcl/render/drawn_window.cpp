#include "vcl/render/drawn_window.h"

#include <algorithm>
#include <map>

#include "vcl/form.h"

namespace vcl::render {

namespace {
// The classic fixed dialog frame: a raised edge and a line of face around the
// window, the caption bar and a line of face below it.
constexpr int kBorder = 3;
constexpr int kCaptionHeight = 18;
constexpr int kClientTop = kBorder + kCaptionHeight + 1;

std::map<const TForm*, DrawnWindow*>& Windows() {
  static std::map<const TForm*, DrawnWindow*> windows;
  return windows;
}

TRect Intersect(const TRect& a, const TRect& b) {
  const int left = std::max(a.Left, b.Left), top = std::max(a.Top, b.Top);
  const int right = std::min(a.Left + a.Width, b.Left + b.Width);
  const int bottom = std::min(a.Top + a.Height, b.Top + b.Height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}
}  // namespace

struct DrawnWindow::State {};

DrawnWindow::DrawnWindow(TForm& form, Host& host, int scale, bool draws_frame)
    : form_(form),
      host_(host),
      scale_(scale),
      draws_frame_(draws_frame),
      state_(std::make_unique<State>()) {
  Windows()[&form] = this;
}

DrawnWindow::~DrawnWindow() {
  Windows().erase(&form_);
}

DrawnWindow* DrawnWindow::Of(const TForm& form) {
  const auto it = Windows().find(&form);
  return it == Windows().end() ? nullptr : it->second;
}

void DrawnWindow::SetScale(int scale) {
  scale_ = scale;
  host_.Resized(Size());
  InvalidateAll();
}

void DrawnWindow::SetDrawsFrame(bool draws_frame) {
  draws_frame_ = draws_frame;
  host_.Resized(Size());
  InvalidateAll();
}

TSize DrawnWindow::OuterSize(TSize client, bool draws_frame) {
  if (!draws_frame) return client;
  return {client.Width + 2 * kBorder, client.Height + kClientTop + kBorder};
}

TRect DrawnWindow::ClientRect() const {
  const int left = draws_frame_ ? kBorder : 0, top = draws_frame_ ? kClientTop : 0;
  return {left * scale_, top * scale_, form_.ClientWidth() * scale_, form_.ClientHeight() * scale_};
}

TSize DrawnWindow::Size() const {
  const TSize outer = OuterSize({form_.ClientWidth(), form_.ClientHeight()}, draws_frame_);
  return {outer.Width * scale_, outer.Height * scale_};
}

bool DrawnWindow::Painted() const {
  return !form_.IsScreenCover();
}

const Pixels& DrawnWindow::Image() {
  const TSize size = Size();
  if (pixels_.width != size.Width || pixels_.height != size.Height) {
    pixels_.Resize(size.Width, size.Height);
    dirty_ = {0, 0, size.Width, size.Height};
  }
  if (dirty_.Width > 0) {
    const std::uint32_t face = ToPixel(form_.Color());
    for (int y = dirty_.Top; y < dirty_.Top + dirty_.Height; ++y)
      std::fill_n(pixels_.data.begin() + y * pixels_.width + dirty_.Left, dirty_.Width, face);
    dirty_ = {};
  }
  return pixels_;
}

void DrawnWindow::FormChanged(Aspect aspect) {
  if (aspect == Aspect::Bounds) host_.Resized(Size());
  InvalidateAll();
}

void DrawnWindow::ControlChanged(TControl&, Aspect, const TRect& was) {
  Invalidate(was);
  InvalidateAll();
}

void DrawnWindow::Invalidate(const TRect& client_rect) {
  const TRect client = ClientRect();
  Damage({client.Left + client_rect.Left * scale_, client.Top + client_rect.Top * scale_,
          client_rect.Width * scale_, client_rect.Height * scale_});
}

void DrawnWindow::InvalidateAll() {
  const TSize size = Size();
  Damage({0, 0, size.Width, size.Height});
}

void DrawnWindow::Damage(const TRect& buffer_rect) {
  const TSize size = Size();
  const TRect rect = Intersect(buffer_rect, {0, 0, size.Width, size.Height});
  if (rect.Width <= 0 || !Painted()) return;
  if (dirty_.Width <= 0) {
    dirty_ = rect;
  } else {
    const int left = std::min(dirty_.Left, rect.Left), top = std::min(dirty_.Top, rect.Top);
    const int right = std::max(dirty_.Left + dirty_.Width, rect.Left + rect.Width);
    const int bottom = std::max(dirty_.Top + dirty_.Height, rect.Top + rect.Height);
    dirty_ = {left, top, right - left, bottom - top};
  }
  host_.Damaged(rect);
}

void DrawnWindow::PointerMotion(int, int) {}
void DrawnWindow::PointerLeave() {}
void DrawnWindow::PointerPress(int, int, PointerButton, bool) {}
void DrawnWindow::PointerRelease(int, int, PointerButton) {}
void DrawnWindow::KeyPress(int, TShiftState, std::string_view) {}
void DrawnWindow::KeyRelease(int) {}

void DrawnWindow::FocusIn() {
  active_ = true;
  InvalidateAll();
}

void DrawnWindow::FocusOut() {
  active_ = false;
  InvalidateAll();
}

}  // namespace vcl::render
