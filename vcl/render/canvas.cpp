/*
 * Draws rectangles, dots, text and pictures into a pixel buffer. Callers give coordinates relative
 * to a moving origin; each primitive adds the origin and cuts the result to the clip, which is
 * kept in buffer coordinates. The constructor limits the clip to the buffer and Enter can only
 * narrow it, which keeps Fill and Dot within the pixel data. Each Enter needs a matching Restore,
 * in reverse order when nested.
 */
#include "vcl/render/canvas.h"

#include <algorithm>
#include <string>

#include "vcl/render/fonts.h"

namespace vcl::render {

TRect Intersection(const TRect& a, const TRect& b) {
  const int left = std::max(a.Left, b.Left), top = std::max(a.Top, b.Top);
  const int right = std::min(a.Left + a.Width, b.Left + b.Width);
  const int bottom = std::min(a.Top + a.Height, b.Top + b.Height);
  // Right and bottom edges are exclusive, so rectangles that merely touch give an empty result.
  // {0,0,10,10} and {5,5,10,10} give {5,5,5,5}.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

TRect Union(const TRect& a, const TRect& b) {
  // An empty rectangle adds nothing; otherwise a default one would stretch the result to the
  // origin.
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  const int left = std::min(a.Left, b.Left), top = std::min(a.Top, b.Top);
  const int right = std::max(a.Left + a.Width, b.Left + b.Width);
  const int bottom = std::max(a.Top + a.Height, b.Top + b.Height);
  return {left, top, right - left, bottom - top};
}

Canvas::Canvas(Pixels& pixels, const TRect& clip)
    : pixels_(pixels), clip_(Intersection(clip, {0, 0, pixels.width, pixels.height})) {}

Canvas::Saved Canvas::Enter(const TRect& area) {
  const Saved saved{x_, y_, clip_};
  x_ += area.Left;
  y_ += area.Top;
  // The origin has already moved, so it is now the area's own top-left corner in the buffer.
  clip_ = Intersection(clip_, {x_, y_, area.Width, area.Height});
  return saved;
}

void Canvas::Restore(const Saved& saved) {
  x_ = saved.x;
  y_ = saved.y;
  clip_ = saved.clip;
}

bool Canvas::Visible(const TRect& area) const {
  return !IsEmpty(Intersection(clip_, {x_ + area.Left, y_ + area.Top, area.Width, area.Height}));
}

void Canvas::Fill(const TRect& r, std::uint32_t pixel) {
  const TRect area = Intersection(clip_, {x_ + r.Left, y_ + r.Top, r.Width, r.Height});
  for (int y = area.Top; y < area.Top + area.Height; ++y)
    std::fill_n(pixels_.data.begin() + std::ptrdiff_t(y) * pixels_.width + area.Left, area.Width,
                pixel);
}

void Canvas::Dot(int x, int y, std::uint32_t pixel) {
  // The clip test also guards the index, since the clip never reaches past the buffer.
  if (clip_.Contains(x_ + x, y_ + y))
    pixels_.data[std::size_t(y_ + y) * std::size_t(pixels_.width) + std::size_t(x_ + x)] = pixel;
}

void Canvas::Edge(const TRect& r, std::uint32_t top_left, std::uint32_t bottom_right) {
  Fill({r.Left, r.Top, r.Width - 1, 1}, top_left);
  Fill({r.Left, r.Top, 1, r.Height - 1}, top_left);
  Fill({r.Left, r.Top + r.Height - 1, r.Width, 1}, bottom_right);
  Fill({r.Left + r.Width - 1, r.Top, 1, r.Height}, bottom_right);
}

void Canvas::FocusRect(const TRect& r) {
  // This gives 0x3f3f3f, the face colour with its bits inverted.
  constexpr std::uint32_t kDots = kFace ^ 0xffffff;
  for (int x = 0; x < r.Width; ++x)
    for (int y : {0, r.Height - 1})
      if ((x + y) % 2) Dot(r.Left + x, r.Top + y, kDots);
  for (int y = 1; y < r.Height - 1; ++y)
    for (int x : {0, r.Width - 1})
      if ((x + y) % 2) Dot(r.Left + x, r.Top + y, kDots);
}

void Canvas::Text(const TFont& font, int x, int y, std::string_view text, std::uint32_t pixel) {
  DrawText(pixels_, clip_, 1, font, x_ + x, y_ + y, text, pixel);
}

std::string PlainCaption(std::string_view caption, std::size_t* mnemonic) {
  std::string plain;
  if (mnemonic) *mnemonic = std::string::npos;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A doubled mark stands for a literal "&", and one at the very end is kept as it is. "Save &&
    // E&xit" becomes "Save & Exit" with the mnemonic at 8.
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      // Only the first marked character counts; later marks are merely removed.
      if (caption[i] != '&' && mnemonic && *mnemonic == std::string::npos) *mnemonic = plain.size();
    }
    plain += caption[i];
  }
  return plain;
}

TSize CaptionExtent(const TFont& font, std::string_view caption) {
  return TextExtent(font, PlainCaption(caption));
}

void Canvas::Caption(const TFont& font, int x, int y, std::string_view caption,
                     std::uint32_t pixel) {
  std::size_t at = 0;
  const std::string plain = PlainCaption(caption, &at);
  Text(font, x, y, plain, pixel);
  if (at == std::string::npos) return;
  // One pixel thick, one clear row below the baseline, as wide as the character's
  // cell less its last column.
  const int left = TextExtent(font, std::string_view(plain).substr(0, at)).Width;
  const int width = TextExtent(font, std::string_view(plain).substr(at, 1)).Width - 1;
  Fill({x + left, y + Ascent(font) + 1, width, 1}, pixel);
}

void Canvas::EtchedCaption(const TFont& font, int x, int y, std::string_view caption) {
  Caption(font, x + 1, y + 1, caption, kLight);
  Caption(font, x, y, caption, kDark);
}

void Canvas::Picture(const TPicture& picture, const TRect& r, bool stretch) {
  if (picture.Empty()) return;
  const int width = stretch ? r.Width : picture.Width();
  const int height = stretch ? r.Height : picture.Height();
  for (int y = 0; y < height && y < r.Height; ++y) {
    // Takes the source row under the centre of the target row, in whole numbers. Stretching 2 rows
    // to 4 reads rows 0, 0, 1, 1; shrinking 4 to 2 reads rows 0 and 2. The result stays below the
    // picture's height.
    const int sy = stretch ? ((2 * y + 1) * picture.Height() - 1) / (2 * height) : y;
    for (int x = 0; x < width && x < r.Width; ++x) {
      const int sx = stretch ? ((2 * x + 1) * picture.Width() - 1) / (2 * width) : x;
      const std::uint32_t argb = picture.Pixel(sx, sy);
      // There is no blending: a pixel at least half opaque is drawn solid, the others are skipped.
      if ((argb >> 24) >= 0x80) Dot(r.Left + x, r.Top + y, argb & 0xffffff);
    }
  }
}

}  // namespace vcl::render
