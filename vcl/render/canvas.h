#pragma once
// Drawing on a window's pixels at layout size, inside a clip rectangle, with an
// origin that moves to each control in turn.

#include <cstdint>
#include <string_view>

#include "vcl/graphics.h"
#include "vcl/render/pixels.h"

namespace vcl::render {

// The classic palette.
inline constexpr std::uint32_t kFace = 0xc0c0c0;
inline constexpr std::uint32_t kLight = 0xffffff;
inline constexpr std::uint32_t kMidlight = 0xdfdfdf;
inline constexpr std::uint32_t kDark = 0x808080;
inline constexpr std::uint32_t kShadow = 0x000000;
inline constexpr std::uint32_t kHighlight = 0x000080;
inline constexpr std::uint32_t kHighlightText = 0xffffff;
inline constexpr std::uint32_t kWindow = 0xffffff;
inline constexpr std::uint32_t kText = 0x000000;

TRect Intersection(const TRect& a, const TRect& b);
TRect Union(const TRect& a, const TRect& b);
inline bool IsEmpty(const TRect& r) {
  return r.Width <= 0 || r.Height <= 0;
}

class Canvas {
 public:
  // The clip is in the buffer's coordinates; the origin starts at its top-left.
  Canvas(Pixels& pixels, const TRect& clip);

  // Moves the origin and narrows the clip to a child's area (in the current
  // coordinates); Restore puts both back.
  struct Saved {
    int x, y;
    TRect clip;
  };
  Saved Enter(const TRect& area);
  void Restore(const Saved& saved);
  bool Visible(const TRect& area) const;

  void Fill(const TRect& r, std::uint32_t pixel);
  void Dot(int x, int y, std::uint32_t pixel);
  // One pixel wide lines: the top and left sides in one colour, the bottom and right
  // in the other, which also takes both corners they share with the first.
  void Edge(const TRect& r, std::uint32_t top_left, std::uint32_t bottom_right);
  // The dotted focus rectangle: every other pixel of its outline, starting one past
  // the corner, in the colour that inverts the face.
  void FocusRect(const TRect& r);
  void Text(const TFont& font, int x, int y, std::string_view text, std::uint32_t pixel);
  // A caption with its "&" marks: the mnemonic character underlined.
  void Caption(const TFont& font, int x, int y, std::string_view caption, std::uint32_t pixel);
  // A disabled caption: a white copy a pixel down and right, grey on top.
  void EtchedCaption(const TFont& font, int x, int y, std::string_view caption);
  void Picture(const TPicture& picture, const TRect& r, bool stretch);

 private:
  Pixels& pixels_;
  TRect clip_;
  int x_ = 0;
  int y_ = 0;
};

// The caption without its "&" marks, and where its mnemonic character stands in
// that text (or npos).
std::string PlainCaption(std::string_view caption, std::size_t* mnemonic = nullptr);
TSize CaptionExtent(const TFont& font, std::string_view caption);

}  // namespace vcl::render
