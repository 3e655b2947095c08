// The keys the layer handles: Tab, Enter, Space, Escape, mnemonics; typing stays native.

#include "tests/contract/contract_test.h"

namespace contract {
namespace {

using namespace vcl;

struct Stroke {
  int key;
  TShiftState shift = ssNone;
};

struct KeyCase {
  const char* name;
  std::vector<Stroke> strokes;
  const char* pressed;      // the buttons clicked, in order
  const char* typed = "";   // the text of the second edit box
  bool go_cancels = false;  // "&Go" is the cancel button
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}
std::string CaseName(const ::testing::TestParamInfo<KeyCase>& c) {
  return c.param.name;
}

class KeysTest : public ContractTest, public ::testing::WithParamInterface<KeyCase> {};

// In tab order: an edit box, the default button "&Apply", "&Go", a second edit
// box and an editable combo box.
TEST_P(KeysTest, PressTheRightButtonOnce) {
  TForm* form = NewForm("Keys");
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 10, 100, 21);
  edit->SetTabOrder(0);
  auto* second = new TEdit(form);
  second->SetBounds(120, 10, 100, 21);
  second->SetTabOrder(3);
  auto* combo = new TComboBox(form);
  combo->SetBounds(10, 85, 100, 21);
  combo->SetTabOrder(4);
  TButton* apply = NewButton(form, "Apply", 10, 50);
  apply->SetCaption("&Apply");
  apply->SetDefault(true);
  apply->SetTabOrder(1);
  TButton* go = NewButton(form, "Go", 100, 50);
  go->SetCaption("&Go");
  go->SetTabOrder(2);
  go->SetCancel(GetParam().go_cancels);
  form->Show();

  std::int64_t at = 100;
  for (const Stroke& stroke : GetParam().strokes) {
    driver_->After(at, [this, stroke] { driver_->Key(stroke.key, stroke.shift); });
    at += 60;
  }
  RunFor(at + 100);

  EXPECT_EQ(log_, GetParam().pressed);
  EXPECT_EQ(second->Text(), GetParam().typed);
  EXPECT_TRUE(form->Visible());
}

const KeyCase kKeyCases[] = {
    {"EnterInAnEditPressesTheDefault", {{VK_RETURN}}, "Apply;"},
    {"EnterPressesTheFocusedButton", {{VK_TAB}, {VK_TAB}, {VK_RETURN}}, "Go;"},
    {"ShiftTabGoesBack", {{VK_TAB}, {VK_TAB}, {VK_TAB, ssShift}, {VK_RETURN}}, "Apply;"},
    {"SpacePressesTheFocusedButton", {{VK_TAB}, {VK_TAB}, {VK_SPACE}}, "Go;"},
    {"SpaceInAnEditIsTyped", {{VK_SPACE}}, ""},
    {"AltMnemonicPressesItsButton", {{'G', ssAlt}}, "Go;"},
    {"EnterInAComboBoxPressesTheDefault",
     {{VK_TAB}, {VK_TAB}, {VK_TAB}, {VK_TAB}, {VK_RETURN}},
     "Apply;"},
    {"EscapeWithoutACancelButtonDoesNothing", {{VK_ESCAPE}}, ""},
    {"EscapePressesTheCancelButton", {{VK_ESCAPE}}, "Go;", "", true},
    {"LettersAreTypedIntoTheFocusedEdit", {{VK_TAB}, {VK_TAB}, {VK_TAB}, {'O'}, {'K'}}, "", "ok"},
    {"LettersPressAMnemonicOutsideEdits", {{VK_TAB}, {'G'}}, "Go;"},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeysTest, ::testing::ValuesIn(kKeyCases), CaseName);

}  // namespace
}  // namespace contract
