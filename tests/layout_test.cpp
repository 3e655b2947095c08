// The layout the behaviour requires, in one place, held against the forms' description
// (tools/describe) that scripts and the end-to-end tests find every control in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/jestro_fixture.h"
#include "tools/describe/describe.h"

using namespace vcl;

namespace {

// One expected control, written as the description reports it. The bounds are relative to the
// parent, not the form: ProgramIcon at 8, 8 inside Panel1, itself at 8, 8, stands at 16, 16 in the
// window.
struct Required {
  const char* name;
  const char* kind;
  const char* parent;
  TRect bounds;  // width and height 0: a label sized to its caption
  // Null leaves the exact text open, while an empty string demands an empty caption.
  const char* caption;
  bool visible = true;
};

// One expected form with its controls. The test pairs both by index, so the order of the rows is
// checked as well as their contents.
struct RequiredForm {
  const char* name;
  const char* caption;
  // Only a negative left marks a form as centred; its top is then not compared.
  int left, top, width, height;    // place -1: centred on the screen
  // A child follows its parent before the parent's next sibling: in AboutBox, Panel1 comes first,
  // then everything on it, then OKButton.
  std::vector<Required> controls;  // depth first, in stacking order
};

// The table is built on the first call and shared afterwards, so the references the test takes
// into it stay valid. Its forms stand in the order DescribeForms returns them.
const std::vector<RequiredForm>& Layout() {
  static const std::vector<RequiredForm> layout = {
      {"FrmMain",
       "Setup",
       -1,
       -1,
       365,
       93,
       {
           {"Label1",
            "Label",
            "FrmMain",
            {16, 8, 241, 65},
            "This program will be installed to your computer."},
           {"Label2",
            "Label",
            "FrmMain",
            {16, 48, 241, 33},
            "Click Install to contiue the installation or click Cancel to abort the "
            "installation and exit."},
           {"Image1", "Image", "FrmMain", {112, 8, 33, 33}, "", false},
           {"Button1", "Button", "FrmMain", {272, 16, 75, 25}, "&Install"},
           {"Button2", "Button", "FrmMain", {272, 56, 75, 25}, "Cancel"},
           // About takes Install's place in the closing message.
           {"BitBtn1", "BitBtn", "FrmMain", {272, 16, 75, 25}, "&About", false},
       }},
      {"FrmFormat",
       "Format - ",
       73,
       25,
       334,
       327,
       {
           {"Label1", "Label", "FrmFormat", {8, 8, 0, 0}, "Ca&pacity:"},
           {"LblStatus", "Label", "FrmFormat", {8, 280, 0, 0}, "Initializing..."},
           {"CBSize", "ComboBox", "FrmFormat", {8, 24, 233, 21}, "CBSize"},
           {"RadioGroup1", "RadioGroup", "FrmFormat", {8, 56, 233, 81}, "Format Type"},
           {"Button1", "Button", "FrmFormat", {248, 24, 75, 25}, "&Start"},
           {"Button2", "Button", "FrmFormat", {248, 56, 75, 25}, "&Close"},
           {"GroupBox1", "GroupBox", "FrmFormat", {8, 144, 233, 129}, "Other Options"},
           {"Label2", "Label", "GroupBox1", {8, 16, 0, 0}, "Label:"},
           {"Edit1", "Edit", "GroupBox1", {8, 32, 209, 21}, ""},
           {"CB1", "CheckBox", "GroupBox1", {8, 64, 97, 17}, "&No label"},
           {"CB2", "CheckBox", "GroupBox1", {8, 84, 193, 17}, "&Display summary when finished"},
           {"CB3", "CheckBox", "GroupBox1", {8, 104, 153, 17}, "Copy &system files"},
           {"PBFormat", "ProgressBar", "FrmFormat", {8, 296, 313, 25}, ""},
       }},
      {"AboutBox",
       "About",
       -1,
       -1,
       298,
       213,
       {
           {"Panel1", "Panel", "AboutBox", {8, 8, 281, 161}, ""},
           {"ProgramIcon", "Image", "Panel1", {8, 8, 65, 65}, ""},
           {"ProductName", "Label", "Panel1", {80, 16, 0, 0}, "Drollix"},
           {"Version", "Label", "Panel1", {80, 40, 0, 0}, "Version 1.02"},
           {"Copyright", "Label", "Panel1", {80, 64, 0, 0}, nullptr},
           {"Comments", "Label", "Panel1", {8, 80, 0, 0}, "Created by :"},
           {"Label1", "Label", "Panel1", {32, 104, 0, 0}, nullptr},
           {"Label2", "Label", "Panel1", {32, 120, 0, 0}, nullptr},
           {"Label3", "Label", "Panel1", {32, 136, 0, 0}, nullptr},
           // The dedication waits beyond the panel's right edge.
           {"Label4",
            "Label",
            "Panel1",
            {280, 88, 239, 22},
            "This program is dedicated to:",
            false},
           {"Label5", "Label", "Panel1", {280, 104, 174, 28}, "Reti Velna (Ule)", false},
           {"Label6", "Label", "Panel1", {280, 136, 103, 22}, "I love you", false},
           {"OKButton", "Button", "AboutBox", {111, 180, 75, 25}, "OK"},
       }},
      // Only the restored state uses this place, and the cover is never restored.
      {"FrmTrans", "FrmTrans", 375, 126, 153, 65, {}},
  };
  return layout;
}

// Walks the description and the table in step. Any control added, removed, renamed or restacked in
// a form must be matched here, since a shifted row is compared with the wrong neighbour and fails.
TEST(Layout, TheDescriptionHoldsEveryControlWhereTheBehaviourNeedsIt) {
  // Starting up creates the forms. The message loop is not run, so what gets described is the
  // state before any event, with the about button and the dedication still hidden.
  Jestro run;
  const std::vector<DescribedForm> forms = DescribeForms(*Application);
  // A count that differs ends the test here, before the shared index could run past the shorter
  // list.
  ASSERT_EQ(forms.size(), Layout().size());
  for (std::size_t f = 0; f < forms.size(); ++f) {
    const DescribedForm& form = forms[f];
    const RequiredForm& required = Layout()[f];
    SCOPED_TRACE(required.name);
    EXPECT_EQ(form.name, required.name);
    EXPECT_EQ(form.caption, required.caption);
    // A centred form's coordinates depend on the screen, so for those just the flag is compared
    // and the place is skipped.
    EXPECT_EQ(form.centred, required.left < 0);
    if (required.left >= 0) {
      EXPECT_EQ(form.left, required.left);
      EXPECT_EQ(form.top, required.top);
    }
    EXPECT_EQ(form.width, required.width);
    EXPECT_EQ(form.height, required.height);
    // Fatal for the same reason as the count of forms: the loop indexes both lists with c.
    ASSERT_EQ(form.controls.size(), required.controls.size());
    for (std::size_t c = 0; c < form.controls.size(); ++c) {
      const DescribedControl& control = form.controls[c];
      const Required& want = required.controls[c];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(control.name, want.name);
      EXPECT_EQ(control.kind, want.kind);
      EXPECT_EQ(control.parent, want.parent);
      // A null caption skips the comparison, but the label rule below still applies to that row.
      if (want.caption) {
        EXPECT_EQ(control.caption, want.caption);
      }
      // Catches a label whose text was lost even where the table gives no text to compare with.
      EXPECT_FALSE(control.kind == "Label" && control.caption.empty());
      EXPECT_EQ(control.visible, want.visible);
      // The width alone decides. Label1 of FrmFormat, {8, 8, 0, 0}, must size itself; Label4 of
      // AboutBox, 239 wide, must not. Controls other than labels have a width in the table, so
      // they must report auto_size as false.
      const bool sized_to_caption = want.bounds.Width == 0;
      EXPECT_EQ(control.auto_size, sized_to_caption);
      EXPECT_EQ(control.bounds.Left, want.bounds.Left);
      EXPECT_EQ(control.bounds.Top, want.bounds.Top);
      // The size of such a label follows from its text, so no number is required, just that the
      // caption takes up some room.
      if (sized_to_caption) {
        EXPECT_GT(control.bounds.Width, 0);
        EXPECT_GT(control.bounds.Height, 0);
      } else {
        EXPECT_EQ(control.bounds, want.bounds);
      }
    }
  }
}

// Checks what the table cannot express: the place within the form's client area, and the text form
// that scripts read.
TEST(Layout, ClientPlacesAddUpTheParentsAndTheJsonCarriesThem) {
  Jestro run;
  const std::vector<DescribedForm> forms = DescribeForms(*Application);
  // AboutBox is the third form and ProgramIcon its second control, right after Panel1. Reordering
  // either list breaks these indexes, which the name check below reports before the bounds are
  // compared.
  const DescribedForm& about = forms.at(2);
  const DescribedControl& icon = about.controls.at(1);
  ASSERT_EQ(icon.name, "ProgramIcon");
  EXPECT_EQ(icon.client, (TRect{16, 16, 65, 65}));  // the panel's place plus its own
  const std::string json = ToJson(forms);
  // The match includes the line break and the indentation, so a change to the JSON's formatting
  // fails here even if the values are right.
  EXPECT_NE(json.find("\"ProgramIcon\": {\"kind\": \"Image\", \"caption\": \"\", \"parent\": "
                      "\"Panel1\",\n        \"bounds\": [8, 8, 65, 65], \"client\": [16, 16, 65, "
                      "65]"),
            std::string::npos)
      << json;
  // The radio items are not in the layout table, so this is where their texts and order are held,
  // ampersands included.
  EXPECT_NE(json.find("\"items\": [\"&Quick (Erase)\", \"&Full\", \"Copy sytem files &only\"]"),
            std::string::npos);
}

}  // namespace
