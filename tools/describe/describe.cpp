/*
 * Takes a snapshot of the application's forms as plain structs and writes such a snapshot as JSON
 * text. DescribeForms() starts a recursive walk at each form's direct children, and Describe()
 * appends every control it meets to one flat list, adding up offsets on the way down. ToJson()
 * works from the structs alone, so it needs no live controls. The JSON is put together by hand,
 * with strings passing through Quoted() for escaping.
 */
#include "tools/describe/describe.h"

#include <cstdio>
#include <initializer_list>

#include "vcl/application.h"
#include "vcl/vcl.h"

using namespace vcl;

namespace {

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Form:
      return "Form";
    case ControlKind::Label:
      return "Label";
    case ControlKind::Button:
      return "Button";
    case ControlKind::BitBtn:
      return "BitBtn";
    case ControlKind::Image:
      return "Image";
    case ControlKind::Panel:
      return "Panel";
    case ControlKind::GroupBox:
      return "GroupBox";
    case ControlKind::Edit:
      return "Edit";
    case ControlKind::CheckBox:
      return "CheckBox";
    case ControlKind::ComboBox:
      return "ComboBox";
    case ControlKind::RadioGroup:
      return "RadioGroup";
    case ControlKind::ProgressBar:
      return "ProgressBar";
  }
  // Reached only by a value outside the cases above; a new kind needs its own case or it is
  // reported as a question mark.
  return "?";
}

// The control and its children; `left`, `top` place its parent's client area in the form's.
void Describe(const TControl& control, int left, int top, std::vector<DescribedControl>& out) {
  // The values follow the field order of DescribedControl, so the two must change together. The
  // control must have a parent, which holds for the children of a form that the walk starts from.
  // The last two values are defaults for controls that are neither labels nor radio groups.
  DescribedControl described{
      control.Name(),
      KindName(control.Kind()),
      control.Caption(),
      control.Parent()->Name(),
      control.BoundsRect(),
      {left + control.Left(), top + control.Top(), control.Width(), control.Height()},
      control.Visible(),
      control.Enabled(),
      false,
      {}};
  if (const auto* label = dynamic_cast<const TLabel*>(&control))
    described.auto_size = label->AutoSize();
  if (const auto* group = dynamic_cast<const TRadioGroup*>(&control))
    described.items = group->Items();
  // Added before the children are visited, so a parent precedes its descendants in the list. The
  // struct is moved from here and must not be read below.
  out.push_back(std::move(described));
  // Children get this control's origin in the form as their offset. For a panel at 10, 20 holding
  // a button at 5, 6, the button's client position is 15, 26 while its bounds keep 5, 6.
  if (const auto* parent = dynamic_cast<const TWinControl*>(&control))
    for (const TControl* child : parent->Controls())
      Describe(*child, left + control.Left(), top + control.Top(), out);
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // The cast matters where char is signed: bytes of 0x80 and up would be negative there and be
      // taken for control characters, but they have to pass through unchanged.
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Appended piece by piece: GCC 12 at -O3 takes "[" + std::string for an overlapping copy
// (-Wrestrict).
std::string Box(const TRect& r) {
  std::string out = "[";
  for (const int value : {r.Left, r.Top, r.Width, r.Height}) {
    // Longer than the opening bracket means a value is already there, so the comma goes only
    // between values.
    if (out.size() > 1) out += ", ";
    out += std::to_string(value);
  }
  return out + "]";
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

std::string Json(const DescribedControl& c) {
  std::string out = "      " + Quoted(c.name) + ": {\"kind\": " + Quoted(c.kind) +
                    ", \"caption\": " + Quoted(c.caption) + ", \"parent\": " + Quoted(c.parent) +
                    ",\n        \"bounds\": " + Box(c.bounds) + ", \"client\": " + Box(c.client) +
                    ", \"visible\": " + Bool(c.visible) + ", \"enabled\": " + Bool(c.enabled) +
                    ", \"auto_size\": " + Bool(c.auto_size);
  // The key is left out when there are no items, so readers must treat it as optional.
  if (!c.items.empty()) {
    out += ", \"items\": [";
    for (std::size_t i = 0; i < c.items.size(); ++i) out += (i ? ", " : "") + Quoted(c.items[i]);
    out += "]";
  }
  return out + "}";
}

}  // namespace

std::vector<DescribedForm> DescribeForms(const TApplication& application) {
  std::vector<DescribedForm> forms;
  for (const TForm* form : application.Forms()) {
    DescribedForm described{form->Name(),
                            form->Caption(),
                            form->Left(),
                            form->Top(),
                            form->ClientWidth(),
                            form->ClientHeight(),
                            form->Position() == poScreenCenter,
                            {}};
    // Direct children start at 0, 0, so their client position equals their bounds.
    for (const TControl* control : form->Controls()) Describe(*control, 0, 0, described.controls);
    forms.push_back(std::move(described));
  }
  return forms;
}

std::string ToJson(const std::vector<DescribedForm>& forms) {
  std::string out = "{\"forms\": {\n";
  for (std::size_t f = 0; f < forms.size(); ++f) {
    const DescribedForm& form = forms[f];
    out += "    " + Quoted(form.name) + ": {\"caption\": " + Quoted(form.caption) +
           ", \"left\": " + std::to_string(form.left) + ", \"top\": " + std::to_string(form.top) +
           ", \"width\": " + std::to_string(form.width) +
           ", \"height\": " + std::to_string(form.height) +
           ",\n      \"centred\": " + Bool(form.centred) + ", \"controls\": {";
    for (std::size_t c = 0; c < form.controls.size(); ++c)
      out += (c ? ",\n" : "\n") + Json(form.controls[c]);
    // Closes the controls and the form; the last form takes no comma, which JSON would reject.
    out += f + 1 < forms.size() ? "}},\n" : "}}\n";
  }
  return out + "}}\n";
}
