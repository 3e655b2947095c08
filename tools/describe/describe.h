#pragma once
// Every form of the application as laid out: its controls with names, kinds, captions and
// bounds, and the same as JSON for scripts and tests outside the program.

#include <string>
#include <vector>

#include "vcl/types.h"

namespace vcl {
class TApplication;
}

struct DescribedControl {
  std::string name, kind, caption, parent;
  vcl::TRect bounds;  // in the parent's client area, as laid out
  vcl::TRect client;  // in the form's client area
  bool visible, enabled;
  bool auto_size;  // a label sized to its caption (here by the headless font metrics)
  std::vector<std::string> items;
};

struct DescribedForm {
  std::string name, caption;
  int left, top, width, height;  // width and height of the client area
  bool centred;
  std::vector<DescribedControl> controls;  // depth first, in stacking order
};

std::vector<DescribedForm> DescribeForms(const vcl::TApplication& application);

//   {"forms": {"FrmMain": {"caption", "left", "top", "width", "height", "centred",
//     "controls": {"Button1": {"kind", "caption", "parent", "bounds": [l, t, w, h],
//                  "client": [l, t, w, h], "visible", "enabled", "auto_size"[, "items"]}}}}}
std::string ToJson(const std::vector<DescribedForm>& forms);
