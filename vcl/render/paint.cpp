/*
 * Draws a form's client area, its controls and its dialog frame onto a Canvas, from the controls'
 * properties and the Look passed in; no state is kept between calls. PaintClient fills the
 * background and starts the walk: PaintChildren enters the rectangle of a visible child, and
 * PaintControl draws it by kind and then goes on to its children, so a painter works in its
 * control's own coordinates. An Enter has to be undone by a Restore with the value it returned.
 * The geometry functions at the end also serve input, which keeps hit areas and pixels in
 * agreement.
 */
#include "vcl/render/paint.h"

#include <array>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/render/fonts.h"

namespace vcl::render {

namespace {

// Check boxes and radio buttons: the box, and where their caption starts.
constexpr int kCheckSize = 13;
// Also the side of the four tables below, whose cells are read as [row][column]; a larger value
// would read past their ends.
constexpr int kRadioSize = 12;
// Shared by the painters and RadioItemAt, so a caption and its clickable area move together. It
// leaves 4 pixels after a check box and 5 after a radio button.
constexpr int kIndicatorTextLeft = 17;
constexpr int kComboButtonWidth = 15;

// The radio buttons as the classic style draws them, in grey levels over the face.
constexpr std::uint8_t kRadioOff[12][12] = {
    {192, 192, 192, 169, 142, 120, 120, 143, 170, 192, 192, 192},
    {192, 192, 150, 83, 60, 100, 99, 59, 84, 150, 192, 192},
    {192, 150, 68, 126, 221, 243, 243, 221, 122, 68, 233, 192},
    {170, 83, 126, 247, 255, 255, 255, 255, 247, 239, 240, 213},
    {142, 60, 221, 255, 255, 255, 255, 255, 255, 251, 232, 240},
    {120, 100, 243, 255, 255, 255, 255, 255, 255, 254, 235, 249},
    {120, 99, 243, 255, 255, 255, 255, 255, 255, 254, 235, 249},
    {143, 58, 221, 255, 255, 255, 255, 255, 255, 251, 232, 239},
    {170, 84, 122, 247, 255, 255, 255, 255, 254, 239, 240, 213},
    {192, 150, 69, 239, 251, 254, 254, 251, 239, 240, 232, 192},
    {192, 192, 233, 240, 232, 235, 235, 232, 240, 232, 192, 192},
    {192, 192, 192, 214, 240, 249, 249, 239, 213, 192, 192, 192},
};
// Differs from kRadioOff only in the dot, which lies within rows and columns 3 to 8.
constexpr std::uint8_t kRadioOn[12][12] = {
    {192, 192, 192, 169, 142, 120, 120, 143, 170, 192, 192, 192},
    {192, 192, 150, 83, 60, 100, 99, 59, 84, 150, 192, 192},
    {192, 150, 68, 126, 221, 243, 243, 221, 122, 68, 233, 192},
    {170, 83, 126, 247, 255, 182, 182, 255, 247, 239, 240, 213},
    {142, 60, 221, 255, 78, 7, 7, 81, 255, 251, 232, 240},
    {120, 100, 243, 182, 7, 0, 0, 7, 186, 254, 235, 249},
    {120, 99, 243, 182, 7, 0, 0, 7, 186, 254, 235, 249},
    {143, 58, 221, 255, 81, 7, 6, 83, 255, 251, 232, 239},
    {170, 84, 122, 247, 255, 186, 186, 255, 254, 239, 240, 213},
    {192, 150, 69, 239, 251, 254, 254, 251, 239, 240, 232, 192},
    {192, 192, 233, 240, 232, 235, 235, 232, 240, 232, 192, 192},
    {192, 192, 192, 214, 240, 249, 249, 239, 213, 192, 192, 192},
};
constexpr std::uint8_t kRadioOffDisabled[12][12] = {
    {192, 192, 192, 169, 142, 120, 120, 143, 170, 192, 192, 192},
    {192, 192, 150, 83, 49, 76, 75, 48, 84, 150, 192, 192},
    {192, 150, 68, 95, 167, 183, 183, 167, 92, 68, 233, 192},
    {170, 83, 95, 186, 192, 192, 192, 192, 186, 210, 240, 213},
    {142, 49, 167, 192, 192, 192, 192, 192, 192, 196, 223, 240},
    {120, 76, 183, 192, 192, 192, 192, 192, 192, 193, 212, 249},
    {120, 75, 183, 192, 192, 192, 192, 192, 192, 193, 212, 249},
    {143, 48, 167, 192, 192, 192, 192, 192, 192, 197, 222, 239},
    {170, 84, 93, 186, 192, 192, 192, 192, 193, 210, 240, 213},
    {192, 150, 69, 210, 196, 193, 193, 196, 210, 240, 232, 192},
    {192, 192, 233, 240, 222, 212, 212, 222, 240, 232, 192, 192},
    {192, 192, 192, 214, 240, 249, 249, 239, 213, 192, 192, 192},
};
constexpr std::uint8_t kRadioOnDisabled[12][12] = {
    {192, 192, 192, 169, 142, 120, 120, 143, 170, 192, 192, 192},
    {192, 192, 150, 83, 49, 76, 75, 48, 84, 150, 192, 192},
    {192, 150, 68, 95, 167, 183, 183, 167, 92, 68, 233, 192},
    {170, 83, 95, 186, 192, 174, 174, 192, 186, 210, 240, 213},
    {142, 49, 167, 192, 149, 130, 130, 149, 192, 196, 223, 240},
    {120, 76, 183, 174, 130, 128, 128, 130, 175, 193, 212, 249},
    {120, 75, 183, 174, 130, 128, 128, 130, 175, 193, 212, 249},
    {143, 48, 167, 192, 149, 130, 130, 149, 192, 197, 222, 239},
    {170, 84, 93, 186, 192, 175, 175, 192, 193, 210, 240, 213},
    {192, 150, 69, 210, 196, 193, 193, 196, 210, 240, 232, 192},
    {192, 192, 233, 240, 222, 212, 212, 222, 240, 232, 192, 192},
    {192, 192, 192, 214, 240, 249, 249, 239, 213, 192, 192, 192},
};

// The check mark: per row of the box, the columns it covers.
struct Run {
  int row, first, last;
};
// Positions count from the corner of the whole 13-pixel box, bevel included, and both column ends
// are inclusive: {8, 4, 8} is five pixels. A row with a gap has two runs, as row 6 does.
constexpr Run kCheckMark[] = {{4, 10, 10}, {5, 9, 10}, {6, 3, 4}, {6, 8, 10}, {7, 3, 5},
                              {7, 7, 9},   {8, 4, 8},  {9, 5, 7}, {10, 6, 6}};

// The help glyph: a teal question mark.
constexpr std::array<const char*, 12> kHelpGlyph = {
    "   ....   ", "  ......  ", " ..    .. ", " ..    .. ", "       .. ", "      ..  ",
    "     ..   ", "    ..    ", "    ..    ", "          ", "    ..    ", "    ..    ",
};
constexpr std::uint32_t kHelpColour = 0x008080;
constexpr int kGlyphSpacing = 2;

// The close box's cross, one string a row.
constexpr std::array<const char*, 7> kCross = {
    "##    ##", " ##  ## ", "  ####  ", "   ##   ", "  ####  ", " ##  ## ", "##    ##",
};

constexpr std::uint32_t kActiveCaption = 0x000080;
constexpr std::uint32_t kInactiveCaption = 0x808080;
constexpr std::uint32_t kActiveCaptionText = 0xffffff;
constexpr std::uint32_t kInactiveCaptionText = 0xc0c0c0;

TRect Local(const TControl& control) {
  return {0, 0, control.Width(), control.Height()};
}

// The size drops by twice the amount: {0, 0, 75, 25} by 1 gives {1, 1, 73, 23}. A rectangle too
// small for that comes out with a negative size.
TRect Shrunk(const TRect& r, int by) {
  return {r.Left + by, r.Top + by, r.Width - 2 * by, r.Height - 2 * by};
}

std::uint32_t TextColour(const TControl& control) {
  return ToPixel(control.Font().Color());
}

// The lines a word-wrapped caption takes in a width: broken at spaces, a word longer
// than the width on a line of its own.
std::vector<std::string> WrapLines(const TFont& font, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  // The bound is <= so that an empty text still takes one pass; after the last word `at` becomes
  // size + 1, which ends the loop.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    const std::string joined = line.empty() ? word : line + " " + word;
    // A line is broken only when it already holds something, or an overlong word would leave an
    // empty line before it. If "one two" fits the width and "one two three" does not, "three"
    // starts the second line.
    if (!line.empty() && CaptionExtent(font, joined).Width > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    at = end + 1;
  }
  // The line being built is still pending here. An empty caption therefore gives one empty line,
  // and the result is never empty.
  lines.push_back(line);
  return lines;
}

void PaintCaptionLine(Canvas& canvas, const TControl& control, int x, int y,
                      std::string_view caption) {
  // The etched form is given no colour, so a disabled control's font colour plays no part.
  if (control.EffectivelyEnabled())
    canvas.Caption(control.Font(), x, y, caption, TextColour(control));
  else
    canvas.EtchedCaption(control.Font(), x, y, caption);
}

void PaintLabel(Canvas& canvas, const TLabel& label) {
  // A transparent label skips the fill, and what the parent painted before it shows between the
  // letters.
  if (!label.Transparent()) canvas.Fill(Local(label), kFace);
  const TFont& font = label.Font();
  const std::vector<std::string> lines = label.WordWrap()
                                             ? WrapLines(font, label.Caption(), label.Width())
                                             : std::vector<std::string>{label.Caption()};
  const int height = LineHeight(font);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int width = CaptionExtent(font, lines[i]).Width;
    int x = 0;
    // Each line is aligned on its own. One wider than the label gets a negative x when centred or
    // right-justified, and so loses its start as well as its end.
    if (label.Alignment() == taCenter) x = (label.Width() - width) / 2;
    if (label.Alignment() == taRightJustify) x = label.Width() - width;
    PaintCaptionLine(canvas, label, x, int(i) * height, lines[i]);
  }
}

void PaintButton(Canvas& canvas, const TButton& button, const Look& look) {
  const TForm* form = button.Form();
  // The form decides which button looks default; a button without a form never does.
  const bool looks_default = form && form->ButtonThatLooksDefault() == &button;
  const bool pressed = look.pressed == &button;
  // The frame and the bevels take the button's whole size, 75 x 25 in the forms.
  TRect r = Local(button);
  canvas.Fill(r, kFace);
  // The ring takes one pixel off each side of r, so the bevels move in: a 75 x 25 button keeps 73
  // x 23 for them.
  if (looks_default) {
    canvas.Edge(r, kShadow, kShadow);
    r = Shrunk(r, 1);
  }
  // A pressed default button gets one flat line inside its ring. A pressed plain button gets the
  // raised bevels with their two colours swapped, which makes it look sunken.
  if (pressed && looks_default) {
    canvas.Edge(r, kDark, kDark);
  } else if (pressed) {
    canvas.Edge(r, kShadow, kLight);
    canvas.Edge(Shrunk(r, 1), kDark, kFace);
  } else {
    canvas.Edge(r, kLight, kShadow);
    canvas.Edge(Shrunk(r, 1), kFace, kDark);
  }
  const TFont& font = button.Font();
  const TSize text = CaptionExtent(font, button.Caption());
  // The kind is tested before the cast, because a plain TButton is not a TBitBtn.
  const bool glyph = button.Kind() == ControlKind::BitBtn &&
                     static_cast<const TBitBtn&>(button).BitBtnKind() == bkHelp;
  const int glyph_width = glyph ? int(std::char_traits<char>::length(kHelpGlyph[0])) : 0;
  // The glyph and the caption are centred as one, with a little more room between
  // them than the caption is then drawn with.
  const int content = text.Width + (glyph ? glyph_width + kGlyphSpacing + 2 : 0);
  // Pressing moves the glyph and the caption one pixel right and down; the focus rectangle stays
  // where it is.
  const int shift = pressed ? 1 : 0;
  // With the 10-pixel glyph and a caption 30 wide, content is 44: in a 75-pixel button x is 15 and
  // the caption then starts at 27.
  int x = (button.Width() - content) / 2 + shift;
  if (glyph) {
    const int top = (button.Height() - int(kHelpGlyph.size())) / 2 + shift;
    for (int gy = 0; gy < int(kHelpGlyph.size()); ++gy)
      for (int gx = 0; gx < glyph_width; ++gx)
        if (kHelpGlyph[std::size_t(gy)][gx] == '.') canvas.Dot(x + gx, top + gy, kHelpColour);
    x += glyph_width + kGlyphSpacing;
  }
  PaintCaptionLine(canvas, button, x, (button.Height() - text.Height) / 2 + shift,
                   button.Caption());
  if (look.focused == &button) canvas.FocusRect(Shrunk(Local(button), 4));
}

// The etched frame of a group box with its caption in a gap of the top line.
void PaintGroupFrame(Canvas& canvas, const TWinControl& group) {
  const TFont& font = group.Font();
  // The frame starts halfway down the caption's line, so the caption straddles its top edge: a
  // line height of 13 puts the edge at 6.
  const int top = LineHeight(font) / 2;
  const int w = group.Width(), h = group.Height();
  canvas.Fill(Local(group), kFace);
  // The light rectangle lies one pixel right of and below the dark one. It goes first so that the
  // dark lines win where the two cross.
  canvas.Edge({1, top + 1, w - 1, h - top - 1}, kLight, kLight);
  canvas.Edge({0, top, w - 1, h - top - 1}, kDark, kDark);
  // These strips add the top right and bottom left corner pixels, which neither of the offset
  // rectangles reaches.
  canvas.Fill({w - 1, top, 1, h - top}, kLight);
  canvas.Fill({0, h - 1, w, 1}, kLight);
  if (group.Caption().empty()) return;
  const TSize text = CaptionExtent(font, group.Caption());
  // Opens the gap in both lines, one pixel before the caption and two after it, so it has to come
  // after the edges and before the text.
  canvas.Fill({7, 0, text.Width + 3, text.Height}, kFace);
  PaintCaptionLine(canvas, group, 8, 0, group.Caption());
}

void PaintCheckBox(Canvas& canvas, const TCheckBox& box, const Look& look) {
  canvas.Fill(Local(box), kFace);
  const bool enabled = box.EffectivelyEnabled();
  const TRect square{0, (box.Height() - kCheckSize) / 2, kCheckSize, kCheckSize};
  canvas.Edge(square, kDark, kLight);
  canvas.Edge(Shrunk(square, 1), kShadow, kMidlight);
  const bool pressed = look.pressed == &box;
  // A held or disabled box shows the face colour in its field; the check mark is drawn either way.
  canvas.Fill(Shrunk(square, 2), enabled && !pressed ? kWindow : kFace);
  if (box.Checked())
    for (const Run& run : kCheckMark)
      canvas.Fill({square.Left + run.first, square.Top + run.row, run.last - run.first + 1, 1},
                  enabled ? kText : kDark);
  const TSize text = CaptionExtent(box.Font(), box.Caption());
  const int y = (box.Height() - text.Height) / 2;
  PaintCaptionLine(canvas, box, kIndicatorTextLeft, y, box.Caption());
  // Surrounds the caption only, starting at x 14, just clear of the 13-pixel box.
  if (look.focused == &box)
    canvas.FocusRect({kIndicatorTextLeft - 3, y - 2, text.Width + 6, text.Height + 4});
}

void PaintRadioGroup(Canvas& canvas, const TRadioGroup& group, const Look& look) {
  PaintGroupFrame(canvas, group);
  const int caption = LineHeight(group.Font());
  const bool enabled = group.EffectivelyEnabled();
  for (int i = 0; i < int(group.Items().size()); ++i) {
    // RadioItemAt asks for the same bounds with the same line height; if the two differed, a click
    // would pick another item than the one drawn there.
    const TRect item = group.ItemBounds(i, caption);
    // An ItemIndex that matches no item leaves all the buttons off and, as the focus rectangle
    // also needs `on`, shows no focus either.
    const bool on = i == group.ItemIndex();
    const auto& grey =
        enabled ? (on ? kRadioOn : kRadioOff) : (on ? kRadioOnDisabled : kRadioOffDisabled);
    const int top = item.Top + (item.Height - kRadioSize) / 2;
    for (int y = 0; y < kRadioSize; ++y)
      for (int x = 0; x < kRadioSize; ++x) {
        const std::uint32_t level = grey[y][x];
        // The level fills all three channels, so 192 becomes 0xc0c0c0. Corner cells are drawn too,
        // and they blend in only on a face of that same grey.
        canvas.Dot(item.Left + x, top + y, level << 16 | level << 8 | level);
      }
    const std::string& text = group.Items()[std::size_t(i)];
    const TSize extent = CaptionExtent(group.Font(), text);
    const int x = item.Left + kIndicatorTextLeft;
    const int y = item.Top + (item.Height - extent.Height) / 2;
    PaintCaptionLine(canvas, group, x, y, text);
    if (look.focused == &group && on)
      canvas.FocusRect({x - 3, y - 2, extent.Width + 6, extent.Height + 4});
  }
}

// The text of an edit or combo box in its white field, with the caret or the
// selection when it has the focus.
void PaintEditText(Canvas& canvas, const TWinControl& edit, const TRect& field, const Look& look) {
  const TFont& font = edit.Font();
  const std::string& text = edit.Caption();
  const bool enabled = edit.EffectivelyEnabled();
  const int x = TextLeft(edit);
  const int y = field.Top + (field.Height - LineHeight(font)) / 2;
  // Clipped to the field: the text may be longer than it.
  const auto inside = canvas.Enter(field);
  // Enter also moves the origin to the field's corner, so positions in the control's coordinates
  // are shifted back: in an edit, 4 - 2 puts the text at 2.
  const int dx = -field.Left, dy = -field.Top;
  // The whole text is drawn first, and a selection is then painted over its part.
  canvas.Text(font, x + dx, y + dy, text, enabled ? TextColour(edit) : kDark);
  if (look.focused == &edit && enabled) {
    // The anchor may lie on either side of the caret: caret 5 and anchor 2 select bytes 2 up to,
    // but not including, 5. Neither may lie past the end of the text, where substr throws.
    const std::size_t from = std::min(look.caret, look.anchor),
                      to = std::max(look.caret, look.anchor);
    if (from != to) {
      // The width of the text before the selection gives its left edge. TextExtent is used because
      // this text is drawn by canvas.Text and not as a caption.
      const int left = TextExtent(font, std::string_view(text).substr(0, from)).Width;
      const std::string_view part = std::string_view(text).substr(from, to - from);
      const int width = TextExtent(font, part).Width;
      canvas.Fill({x + dx + left, y + dy, width, LineHeight(font)}, kHighlight);
      canvas.Text(font, x + dx + left, y + dy, part, kHighlightText);
    } else if (look.caret_on) {
      const int left = TextExtent(font, std::string_view(text).substr(0, look.caret)).Width;
      canvas.Fill({x + dx + left, y + dy, 1, LineHeight(font)}, kText);
    }
  }
  canvas.Restore(inside);
}

void PaintSunkenField(Canvas& canvas, const TControl& control) {
  const TRect r = Local(control);
  canvas.Edge(r, kDark, kLight);
  canvas.Edge(Shrunk(r, 1), kShadow, kFace);
}

void PaintEdit(Canvas& canvas, const TEdit& edit, const Look& look) {
  PaintSunkenField(canvas, edit);
  const TRect field = Shrunk(Local(edit), 2);
  canvas.Fill(field, edit.EffectivelyEnabled() ? kWindow : kFace);
  PaintEditText(canvas, edit, field, look);
}

// Rows of 7, 5, 3 and 1 pixels, each starting one further right, form a triangle pointing down.
// PaintComboBox centres it by this 7 x 4 size.
void PaintArrow(Canvas& canvas, int x, int y, std::uint32_t pixel) {
  for (int row = 0; row < 4; ++row) canvas.Fill({x + row, y + row, 7 - 2 * row, 1}, pixel);
}

void PaintComboBox(Canvas& canvas, const TComboBox& combo, const Look& look) {
  const bool enabled = combo.EffectivelyEnabled();
  PaintSunkenField(canvas, combo);
  // Covers the whole inside first, because the field and the button leave margins between and
  // around them.
  canvas.Fill(Shrunk(Local(combo), 2), kFace);
  const TRect button = ComboButton(combo);
  // At a width of 100 the button starts at 83 and the field covers 3 to 80. That leaves one column
  // of face and the button's black line at 82.
  const TRect field{3, 3, button.Left - 5, combo.Height() - 6};
  canvas.Fill(field, enabled ? kWindow : kFace);
  PaintEditText(canvas, combo, field, look);
  const bool down = look.pressed == &combo;
  const int right = button.Left + button.Width - 1, bottom = button.Top + button.Height - 1;
  if (down) {
    canvas.Edge(button, kDark, kDark);
  } else {
    // The classic arrow button's black edge reaches a pixel past its other lines.
    canvas.Fill({button.Left - 1, bottom, button.Width + 1, 1}, kShadow);
    canvas.Fill({right, button.Top - 1, 1, button.Height + 1}, kShadow);
    canvas.Fill({button.Left, button.Top, button.Width - 2, 1}, kLight);
    canvas.Fill({button.Left, button.Top, 1, button.Height - 2}, kLight);
    canvas.Fill({button.Left, bottom - 1, button.Width - 1, 1}, kDark);
    canvas.Fill({right - 1, button.Top, 1, button.Height - 1}, kDark);
  }
  // The -1 here and below sets the arrow a pixel left of and above the centre; pressing cancels
  // it. In a 100 x 21 box the arrow is at (86, 8), or (87, 9) when pressed.
  const int x = button.Left + (button.Width - 7) / 2 - 1 + (down ? 1 : 0);
  const int y = button.Top + (button.Height - 4) / 2 - 1 + (down ? 1 : 0);
  if (enabled) {
    PaintArrow(canvas, x, y, kText);
  } else {
    // The light copy, one pixel right and down, goes first so that the dark arrow covers it and
    // leaves only an etched rim.
    PaintArrow(canvas, x + 1, y + 1, kLight);
    PaintArrow(canvas, x, y, kDark);
  }
}

// Draws below the combo box's own bounds, so the canvas area entered by the caller has to reach
// past them.
void PaintDropDown(Canvas& canvas, const TComboBox& combo) {
  const TRect list = DropDownList(combo);
  canvas.Edge(list, kShadow, kShadow);
  canvas.Fill(Shrunk(list, 1), kWindow);
}

// One bevel ring of the given width just inside the rectangle; what is left inside.
TRect PaintBevel(Canvas& canvas, TRect r, TBevelCut cut, int width) {
  // Without a cut the bevel takes no room, whatever the width.
  if (cut == bvNone) return r;
  const std::uint32_t top_left = cut == bvRaised ? kLight : kDark;
  const std::uint32_t bottom_right = cut == bvRaised ? kDark : kLight;
  // Each pass draws one ring and steps inwards: width 2 on 100 x 40 leaves {2, 2, 96, 36}. The
  // bottom and right lines come last and so own the two corners they share with the others.
  for (int i = 0; i < width; ++i) {
    canvas.Fill({r.Left, r.Top, r.Width, 1}, top_left);
    canvas.Fill({r.Left, r.Top, 1, r.Height}, top_left);
    canvas.Fill({r.Left, r.Top + r.Height - 1, r.Width, 1}, bottom_right);
    canvas.Fill({r.Left + r.Width - 1, r.Top, 1, r.Height}, bottom_right);
    r = Shrunk(r, 1);
  }
  return r;
}

void PaintPanel(Canvas& canvas, const TPanel& panel) {
  canvas.Fill(Local(panel), kFace);
  TRect inside = PaintBevel(canvas, Local(panel), panel.BevelOuter(), panel.BevelWidth());
  // The inner bevel nests in what the outer one left, and the caption is centred in what remains
  // after both.
  inside = PaintBevel(canvas, inside, panel.BevelInner(), panel.BevelWidth());
  if (panel.Caption().empty()) return;
  const TSize text = CaptionExtent(panel.Font(), panel.Caption());
  PaintCaptionLine(canvas, panel, inside.Left + (inside.Width - text.Width) / 2,
                   inside.Top + (inside.Height - text.Height) / 2, panel.Caption());
}

// Navy blocks about two thirds of the inner height wide with 2-pixel gaps, inside a
// one-pixel sunken frame with a one-pixel margin.
void PaintProgressBar(Canvas& canvas, const TProgressBar& bar) {
  const TRect frame = Local(bar);
  canvas.Edge(frame, kDark, kLight);
  canvas.Fill(Shrunk(frame, 1), kFace);
  const TRect inner = Shrunk(frame, 2);
  // Widened before the subtraction, since Max - Min can exceed an int. An empty or reversed range
  // stops below, before it is divided by.
  const long long range = (long long)bar.Max() - bar.Min();
  if (range <= 0 || inner.Width <= 0) return;
  // Multiplying first keeps the fraction: position 50 in 0 to 100 over an inner width of 146 gives
  // 73.
  const int filled = int(inner.Width * (long long)(bar.Position() - bar.Min()) / range);
  const int block = std::max(1, inner.Height * 2 / 3);
  constexpr int kGap = 2;
  const auto saved = canvas.Enter(inner);
  // A block is drawn whole as soon as its left edge is short of `filled`. With 8-pixel blocks and
  // `filled` at 73, they start at 0, 10 and so on to 70, and the last one reaches 78. On a full
  // bar the clip to `inner` trims the last block.
  for (int x = 0; x < filled; x += block + kGap)
    canvas.Fill({x, 0, block, inner.Height}, kHighlight);
  canvas.Restore(saved);
}

void PaintControl(Canvas& canvas, const TControl& control, const Look& look);

void PaintChildren(Canvas& canvas, const TWinControl& parent, const Look& look) {
  // List order is painting order, so a later sibling covers an earlier one. Skipping a hidden
  // child skips everything inside it too.
  for (const TControl* child : parent.Controls()) {
    if (!child->Visible() || !canvas.Visible(child->BoundsRect())) continue;
    const auto saved = canvas.Enter(child->BoundsRect());
    PaintControl(canvas, *child, look);
    canvas.Restore(saved);
  }
}

void PaintControl(Canvas& canvas, const TControl& control, const Look& look) {
  // The kind alone selects the cast, so it has to match the control's real class. A kind without a
  // case would draw nothing of its own, though its children would still appear.
  switch (control.Kind()) {
    case ControlKind::Form:
      break;
    case ControlKind::Label:
      PaintLabel(canvas, static_cast<const TLabel&>(control));
      break;
    case ControlKind::Button:
    case ControlKind::BitBtn:
      PaintButton(canvas, static_cast<const TButton&>(control), look);
      break;
    case ControlKind::Image: {
      const auto& image = static_cast<const TImage&>(control);
      canvas.Picture(image.Picture(), Local(image), image.Stretch());
      break;
    }
    case ControlKind::Panel:
      PaintPanel(canvas, static_cast<const TPanel&>(control));
      break;
    case ControlKind::GroupBox:
      PaintGroupFrame(canvas, static_cast<const TWinControl&>(control));
      break;
    case ControlKind::Edit:
      PaintEdit(canvas, static_cast<const TEdit&>(control), look);
      break;
    case ControlKind::CheckBox:
      PaintCheckBox(canvas, static_cast<const TCheckBox&>(control), look);
      break;
    case ControlKind::ComboBox:
      PaintComboBox(canvas, static_cast<const TComboBox&>(control), look);
      break;
    case ControlKind::RadioGroup:
      PaintRadioGroup(canvas, static_cast<const TRadioGroup&>(control), look);
      break;
    case ControlKind::ProgressBar:
      PaintProgressBar(canvas, static_cast<const TProgressBar&>(control));
      break;
  }
  // Children come after their parent's own pixels, or its background fill would wipe them out.
  if (control.IsWinControl()) PaintChildren(canvas, static_cast<const TWinControl&>(control), look);
}

}  // namespace

void PaintClient(Canvas& canvas, const TForm& form, const Look& look) {
  if (form.IsScreenCover()) return;
  canvas.Fill({0, 0, form.ClientWidth(), form.ClientHeight()}, ToPixel(form.Color()));
  PaintChildren(canvas, form, look);
  // The list is drawn after all the controls so that it lies over the siblings below the combo
  // box.
  if (look.dropped_down && look.focused && look.focused->Kind() == ControlKind::ComboBox) {
    const auto& combo = static_cast<const TComboBox&>(*look.focused);
    const TRect at = InForm(combo);
    // Starts at the combo box's corner but is as large as the client area, because the list hangs
    // outside the combo box's bounds.
    const auto saved = canvas.Enter({at.Left, at.Top, form.ClientWidth(), form.ClientHeight()});
    PaintDropDown(canvas, combo);
    canvas.Restore(saved);
  }
}

TRect InForm(const TControl& control) {
  TRect rect = control.BoundsRect();
  // Adds up the offsets of the containers in between and stops at the form, whose own position is
  // not part of client coordinates. A control at (8, 20) in a group box at (16, 40) comes out at
  // (24, 60).
  for (const TWinControl* parent = control.Parent(); parent && parent->Kind() != ControlKind::Form;
       parent = parent->Parent()) {
    rect.Left += parent->Left();
    rect.Top += parent->Top();
  }
  return rect;
}

TRect CaptionBar(TSize outer) {
  return {kFrameBorder, kFrameBorder, outer.Width - 2 * kFrameBorder, kCaptionHeight};
}

TRect CloseBox(TSize outer) {
  constexpr int kMargin = 2;
  const TRect caption = CaptionBar(outer);
  // For a window 300 wide the caption bar is {3, 3, 294, 18}, which puts the box at x 279 and y 5.
  return {caption.Left + caption.Width - kMargin - 16, caption.Top + kMargin, 16, 14};
}

void PaintFrame(Canvas& canvas, const TForm& form, TSize outer, const Look& look) {
  const TRect all{0, 0, outer.Width, outer.Height};
  // Only the four border strips are filled, so the client area's pixels stay as they are. The top
  // strip ends at y 21 and takes in the line below the caption bar.
  canvas.Fill({0, 0, outer.Width, kClientTop}, kFace);
  canvas.Fill({0, 0, kFrameBorder, outer.Height}, kFace);
  canvas.Fill({outer.Width - kFrameBorder, 0, kFrameBorder, outer.Height}, kFace);
  canvas.Fill({0, outer.Height - kFrameBorder, outer.Width, kFrameBorder}, kFace);
  canvas.Edge(all, kMidlight, kShadow);
  canvas.Edge(Shrunk(all, 1), kLight, kDark);
  const TRect caption = CaptionBar(outer);
  canvas.Fill(caption, look.active ? kActiveCaption : kInactiveCaption);
  const TRect close = CloseBox(outer);
  // The classic bitmap face has no bold cut: the title is struck twice.
  TFont bold;
  bold.SetStyle({.Bold = true});
  std::string title = form.Caption();
  // From 2 pixels inside the caption bar to 2 before the close box: 272 pixels in a window 300
  // wide.
  const int room = close.Left - 2 - (caption.Left + 2);
  // The dots are measured along with the title while it is cut. If not even they fit, the title
  // becomes the dots alone and the clip below cuts them.
  if (TextExtent(bold, title).Width > room) {
    while (!title.empty() && TextExtent(bold, title + "...").Width > room) title.pop_back();
    title += "...";
  }
  const auto saved = canvas.Enter({caption.Left, caption.Top, room + 2, caption.Height});
  // The + 1 rounds an odd remainder up: a line height of 13 leaves 5 of the 18 pixels, and the
  // text starts at 3.
  canvas.Text(bold, 2, (caption.Height - LineHeight(bold) + 1) / 2, title,
              look.active ? kActiveCaptionText : kInactiveCaptionText);
  canvas.Restore(saved);

  canvas.Fill(close, kFace);
  const bool down = look.close_pressed;
  if (down) {
    canvas.Edge(close, kShadow, kLight);
    canvas.Edge(Shrunk(close, 1), kDark, kMidlight);
  } else {
    canvas.Edge(close, kLight, kShadow);
    canvas.Edge(Shrunk(close, 1), kMidlight, kDark);
  }
  const int width = int(std::char_traits<char>::length(kCross[0]));
  // The cross is 8 x 7 in a 16 x 14 box, so it starts 4 pixels in and 3 down, and one more each
  // way while pressed.
  const int left = close.Left + (close.Width - width) / 2 + (down ? 1 : 0);
  const int top = close.Top + (close.Height - int(kCross.size())) / 2 + (down ? 1 : 0);
  for (int y = 0; y < int(kCross.size()); ++y)
    for (int x = 0; x < width; ++x)
      if (kCross[std::size_t(y)][x] == '#') canvas.Dot(left + x, top + y, kShadow);
}

TRect ComboButton(const TControl& combo) {
  // Stops short of the 2-pixel sunken edge on the right and at the bottom: a 100 x 21 combo box
  // gives {83, 3, 15, 16}.
  return {combo.Width() - 2 - kComboButtonWidth, 3, kComboButtonWidth, combo.Height() - 5};
}

TRect DropDownList(const TControl& combo) {
  const int item = static_cast<const TComboBox&>(combo).ItemHeight();
  // Tall enough for one item and the border line above and below it, directly under the combo box.
  return {0, combo.Height(), combo.Width(), item + 2};
}

int TextLeft(const TControl& edit) {
  // Both come to 2 pixels inside the white field, which starts at 3 in a combo box and at 2 in an
  // edit.
  return edit.Kind() == ControlKind::ComboBox ? 5 : 4;
}

int RadioItemAt(const TControl& control, int x, int y) {
  const auto& group = static_cast<const TRadioGroup&>(control);
  const int caption = LineHeight(group.Font());
  for (int i = 0; i < int(group.Items().size()); ++i) {
    const TRect item = group.ItemBounds(i, caption);
    const TSize text = CaptionExtent(group.Font(), group.Items()[std::size_t(i)]);
    // Only the button and its caption react, not the rest of the row: a caption 40 wide gives a
    // hit area 59 wide.
    const TRect hit{item.Left, item.Top, kIndicatorTextLeft + text.Width + 2, item.Height};
    if (hit.Contains(x, y)) return i;
  }
  return -1;
}

}  // namespace vcl::render
