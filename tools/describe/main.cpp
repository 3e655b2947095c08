// Prints every form of the program as laid out, on the headless backend, as JSON:
//   {"forms": {"FrmMain": {"caption", "left", "top", "width", "height", "controls": {
//     "Button1": {"kind", "caption", "parent", "bounds": [l, t, w, h],
//                 "client": [l, t, w, h], "visible", ...}}}}}
// "bounds" are in the parent's client area as the layout sets them, "client" in the form's.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "vcl/application.h"
#include "vcl/headless/headless.h"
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
  return "?";
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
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

std::string Box(int left, int top, int width, int height) {
  return "[" + std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(width) +
         ", " + std::to_string(height) + "]";
}

const char* Bool(bool value) {
  return value ? "true" : "false";
}

// The control and its children, depth first; `left`, `top` place its parent's client
// area in the form's.
void Describe(const TControl& control, int left, int top, bool& first) {
  std::printf("%s\n      %s: {\"kind\": \"%s\", \"caption\": %s, \"parent\": %s,", first ? "" : ",",
              Quoted(control.Name()).c_str(), KindName(control.Kind()),
              Quoted(control.Caption()).c_str(), Quoted(control.Parent()->Name()).c_str());
  first = false;
  std::printf(
      "\n        \"bounds\": %s, \"client\": %s, \"visible\": %s, \"enabled\": %s",
      Box(control.Left(), control.Top(), control.Width(), control.Height()).c_str(),
      Box(left + control.Left(), top + control.Top(), control.Width(), control.Height()).c_str(),
      Bool(control.Visible()), Bool(control.Enabled()));
  if (const auto* group = dynamic_cast<const TRadioGroup*>(&control)) {
    std::printf(", \"items\": [");
    const char* separator = "";
    for (const std::string& item : group->Items()) {
      std::printf("%s%s", separator, Quoted(item).c_str());
      separator = ", ";
    }
    std::printf("]");
  }
  std::printf("}");
  if (const auto* parent = dynamic_cast<const TWinControl*>(&control))
    for (const TControl* child : parent->Controls())
      Describe(*child, left + control.Left(), top + control.Top(), first);
}

void Describe(const TForm& form, bool last) {
  std::printf("    %s: {\"caption\": %s, \"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d,",
              Quoted(form.Name()).c_str(), Quoted(form.Caption()).c_str(), form.Left(), form.Top(),
              form.ClientWidth(), form.ClientHeight());
  std::printf("\n      \"centred\": %s, \"controls\": {", Bool(form.Position() == poScreenCenter));
  bool first = true;
  for (const TControl* control : form.Controls()) Describe(*control, 0, 0, first);
  std::printf("}}%s\n", last ? "" : ",");
}

}  // namespace

int main() {
  headless::HeadlessPlatform platform;
  TApplication application{platform};
  StartUp();
  std::printf("{\"forms\": {\n");
  const auto& forms = Application->Forms();
  for (std::size_t i = 0; i < forms.size(); ++i) Describe(*forms[i], i + 1 == forms.size());
  std::printf("}}\n");
}
