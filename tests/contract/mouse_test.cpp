// Clicks land on what is shown: never on a hidden control, never on a disabled one.

#include "tests/contract/contract_test.h"

namespace contract {
namespace {

using namespace vcl;

// Clicks are aimed at controls that may be covered, hidden or disabled, and the handlers write to
// log_ what they received. The button cases come from a table of states with the log each must
// give; the label cases check the order of click and double-click, and that a hidden label gets
// neither.
struct CoverCase {
  const char* name;
  bool visible;
  bool enabled;
  const char* clicked;
};

void PrintTo(const CoverCase& c, std::ostream* out) {
  *out << c.name;
}
std::string CaseName(const ::testing::TestParamInfo<CoverCase>& c) {
  return c.param.name;
}

class CoveredButtonTest : public ContractTest, public ::testing::WithParamInterface<CoverCase> {};

// "Over" lies exactly on top of "Under", as the about button lies on the install button.
TEST_P(CoveredButtonTest, AClickReachesOnlyWhatIsShownAndEnabled) {
  TForm* form = NewForm("Mouse");
  NewButton(form, "Under", 20, 20);
  TButton* over = NewButton(form, "Over", 20, 20);
  over->SetVisible(GetParam().visible);
  // A disabled button still covers the one below, so that case expects an empty log and not
  // "Under;".
  over->SetEnabled(GetParam().enabled);
  form->Show();

  // Aimed at the place of "Over" even when it is hidden: its middle, about (57, 32) in the form,
  // lies inside both buttons.
  driver_->After(100, [&] { driver_->Click(*over); });
  RunFor(250);

  EXPECT_EQ(log_, GetParam().clicked);
}

const CoverCase kCoverCases[] = {
    {"ShownAndEnabled", true, true, "Over;"},
    {"HiddenLetsTheClickThrough", false, true, "Under;"},
    {"DisabledTakesNothing", true, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Mouse, CoveredButtonTest, ::testing::ValuesIn(kCoverCases), CaseName);

class LabelMouseTest : public ContractTest {
 protected:
  TLabel* NewLabel(TForm* form) {
    auto* label = new TLabel(form);
    label->SetCaption("Double-click me");
    label->SetLeft(20);
    label->SetTop(60);
    // Both handlers append to the same log, so it shows their order as well as their number.
    label->OnClick = [this](TObject*) { log_ += "click;"; };
    label->OnDblClick = [this](TObject*) { log_ += "double;"; };
    return label;
  }
};

TEST_F(LabelMouseTest, ADoubleClickIsAClickThenTheDoubleClick) {
  TForm* form = NewForm("Label");
  TLabel* label = NewLabel(form);
  form->Show();

  driver_->After(100, [&] { driver_->DoubleClick(*label); });
  RunFor(300);

  EXPECT_EQ(log_, "click;double;");
}

TEST_F(LabelMouseTest, AHiddenLabelGetsNoDoubleClick) {
  TForm* form = NewForm("Label");
  TLabel* label = NewLabel(form);
  label->Hide();
  form->Show();

  driver_->After(100, [&] { driver_->DoubleClick(*label); });
  RunFor(300);

  // The form has no click handler here, so a click that falls through to it logs nothing.
  EXPECT_EQ(log_, "");
}

}  // namespace
}  // namespace contract
